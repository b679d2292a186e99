/*
 * Builds the declared schema. Family files add tables, sequences, routines and data steps to a
 * Catalogue, which merges repeated names. catalogue() resolves the like links once, after every
 * family has declared. wider_type picks the type a merged column keeps, and canonical_type gives a
 * type one spelling for comparison. Tables sit in a vector in first-declaration order, with
 * by_name_ holding each table's index, so declaring a new table can invalidate references that
 * table() returned earlier.
 */
#include "schema/catalogue.h"

#include "schema/tables/families.h"

#include <algorithm>
#include <functional>
#include <regex>
#include <set>

namespace tarvex::schema {

namespace {

// p1 and p2 are the bracketed numbers, or -1 when absent.
struct ParsedType {
    std::string base;
    int p1 = -1, p2 = -1;
};

// "NUMERIC(15, 2)" gives numeric, 15, 2. A type the pattern rejects, such as "int4" or
// "timestamp(0) without time zone", keeps its whole lower-cased text as the base and has no
// numbers.
ParsedType parse_type(const std::string& t) {
    static const std::regex re(R"(^\s*([a-z ]+?)\s*(?:\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\))?\s*$)");
    std::smatch m;
    std::string lower = t;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    if (!std::regex_match(lower, m, re)) return {lower};
    ParsedType p{m[1]};
    if (m[2].matched) p.p1 = std::stoi(m[2]);
    if (m[3].matched) p.p2 = std::stoi(m[3]);
    return p;
}

// Integer kinds and numeric in widening order; any other base gives -1.
int rank(const std::string& base) {
    static const std::vector<std::string> order = {"smallint", "integer", "bigint", "numeric"};
    auto it = std::find(order.begin(), order.end(), base);
    return it == order.end() ? -1 : int(it - order.begin());
}

}  // namespace

// With the same base, the longer character type wins and an unbounded one beats any length. Two
// numerics keep the most integer digits and the largest scale: numeric(10,4) and numeric(12,0)
// give max(6,12)=12 digits and scale 4, so numeric(16,4). For other equal bases, a is kept.
std::string wider_type(const std::string& a, const std::string& b) {
    ParsedType pa = parse_type(a), pb = parse_type(b);
    if (pa.base == pb.base) {
        if (pa.base == "varchar" || pa.base == "character varying" || pa.base == "char" || pa.base == "character") {
            if (pa.p1 < 0) return a;  // unbounded
            if (pb.p1 < 0) return b;
            return pa.p1 >= pb.p1 ? a : b;
        }
        if (pa.base == "numeric") {
            if (pa.p1 < 0) return a;
            if (pb.p1 < 0) return b;
            int scale = std::max(std::max(pa.p2, 0), std::max(pb.p2, 0));
            int whole = std::max(pa.p1 - std::max(pa.p2, 0), pb.p1 - std::max(pb.p2, 0));
            return "numeric(" + std::to_string(whole + scale) + "," + std::to_string(scale) + ")";
        }
        return a;
    }
    // char and varchar: varchar of the larger width; text beats both.
    auto is_char = [](const std::string& s) {
        return s == "varchar" || s == "character varying" || s == "char" || s == "character";
    };
    // char(3) against varchar(10) gives varchar(10), and text beats either.
    if (pa.base == "text" && is_char(pb.base)) return a;
    if (pb.base == "text" && is_char(pa.base)) return b;
    if (is_char(pa.base) && is_char(pb.base))
        return "varchar(" + std::to_string(std::max(pa.p1, pb.p1)) + ")";
    // integer against numeric(15,2) keeps numeric(15,2), and timestamp beats date. For any other
    // pair, a is kept, so the earlier declaration wins.
    int ra = rank(pa.base), rb = rank(pb.base);
    if (ra >= 0 && rb >= 0) return ra >= rb ? a : b;
    if (pa.base == "timestamp" && pb.base == "date") return a;
    if (pb.base == "timestamp" && pa.base == "date") return b;
    return a;
}

Table& Catalogue::table(Table t) {
    auto it = by_name_.find(t.name);
    if (it == by_name_.end()) {
        // A new table: its columns go through the merge below too, so that a
        // column named twice in one declaration is one column.
        it = by_name_.emplace(t.name, tables_.size()).first;
        tables_.push_back(Table{.name = t.name, .family = t.family});
    }
    Table& have = tables_[it->second];
    // A repeated column widens its type, keeps the earlier default and fill unless they are empty,
    // and is not null or identity if any declaration says so.
    for (auto& c : t.columns) {
        auto col = std::find_if(have.columns.begin(), have.columns.end(),
                                [&](const Column& x) { return x.name == c.name; });
        if (col == have.columns.end()) {
            have.columns.push_back(c);
        } else {
            col->type = wider_type(col->type, c.type);
            if (col->default_sql.empty()) col->default_sql = c.default_sql;
            if (col->fill_sql.empty()) col->fill_sql = c.fill_sql;
            col->not_null = col->not_null || c.not_null;
            col->identity = col->identity || c.identity;
        }
    }
    // on_create, primary key and like come from the first declaration that sets them. Retired
    // columns accumulate, and indexes are added only under new names.
    if (!have.on_create) have.on_create = std::move(t.on_create);
    for (auto& r : t.retired) have.retired.push_back(r);
    if (have.primary_key.empty()) have.primary_key = t.primary_key;
    for (auto& ix : t.indexes) {
        if (std::none_of(have.indexes.begin(), have.indexes.end(),
                         [&](const Index& x) { return x.name == ix.name; }))
            have.indexes.push_back(ix);
    }
    if (have.like.empty()) have.like = t.like;
    return have;
}

// The first declaration of a sequence name wins; later ones are ignored.
void Catalogue::sequence(Sequence s) {
    if (std::none_of(sequences_.begin(), sequences_.end(), [&](const Sequence& x) { return x.name == s.name; }))
        sequences_.push_back(std::move(s));
}

// The last routine of a name replaces the earlier one but keeps its position.
void Catalogue::routine(Routine r) {
    auto it = std::find_if(routines_.begin(), routines_.end(), [&](const Routine& x) { return x.name == r.name; });
    if (it == routines_.end()) routines_.push_back(std::move(r));
    else *it = std::move(r);
}

// Data steps are kept in declaration order with no merging by name.
void Catalogue::data_step(DataStep d) { data_steps_.push_back(std::move(d)); }

// The pointer stays valid only while no new table is added.
const Table* Catalogue::find(const std::string& name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : &tables_[it->second];
}

// A source is resolved before the tables like it, so a chain A like B like C gives A the columns
// of C too. Marking a table done before recursing stops a cycle and resolves each table once. A
// like that names no declared table leaves the table unchanged.
void Catalogue::resolve_likes() {
    std::set<std::string> done;
    std::function<void(Table&)> resolve = [&](Table& t) {
        if (t.like.empty() || done.count(t.name)) return;
        done.insert(t.name);
        auto src_it = by_name_.find(t.like);
        if (src_it == by_name_.end()) return;
        resolve(tables_[src_it->second]);
        const Table& src = tables_[src_it->second];
        std::vector<Column> cols;
        // The source's columns come first, in its order, with its flags. A column redeclared here
        // widens its type, takes its own default if it has one, and takes its own fill. An
        // inherited column loses the source's fill.
        for (const auto& sc : src.columns) {
            Column c = sc;
            auto own = std::find_if(t.columns.begin(), t.columns.end(),
                                    [&](const Column& x) { return x.name == sc.name; });
            if (own != t.columns.end()) {
                c.type = wider_type(sc.type, own->type);
                if (!own->default_sql.empty()) c.default_sql = own->default_sql;
                c.fill_sql = own->fill_sql;
            } else {
                c.fill_sql.clear();
            }
            cols.push_back(std::move(c));
        }
        for (auto& c : t.columns)
            if (std::none_of(cols.begin(), cols.end(), [&](const Column& x) { return x.name == c.name; }))
                cols.push_back(c);
        t.columns = std::move(cols);
    };
    for (auto& t : tables_) resolve(t);
}

// "Numeric(14, 6)" lower-cases to "numeric(14,6)": blanks at the start, doubled, after '(' or ',',
// and before ',' or ')' are dropped.
std::string canonical_type(const std::string& t) {
    std::string s;
    for (char ch : t) {
        char c = char(std::tolower(static_cast<unsigned char>(ch)));
        // Drop blanks at the ends, doubled, and inside brackets ("numeric(14, 6)").
        if (c == ' ' && (s.empty() || s.back() == ' ' || s.back() == '(' || s.back() == ',')) continue;
        if ((c == ',' || c == ')') && !s.empty() && s.back() == ' ') s.pop_back();
        s += c;
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    // The 18 characters are " without time zone", so "timestamp(0) without time zone" becomes
    // "timestamp(0)".
    if (auto pos = s.find(" without time zone"); pos != std::string::npos) s.erase(pos, 18);
    auto replace_prefix = [&](const std::string& from, const std::string& to) {
        if (s.starts_with(from)) s = to + s.substr(from.size());
    };
    // Aliases are renamed before the ",0)" check, so "NUMBER(7,0)" becomes numeric(7,0) and then
    // numeric(7). A bare "character" becomes char(1).
    replace_prefix("character varying", "varchar");
    replace_prefix("varchar2", "varchar");
    replace_prefix("number", "numeric");
    replace_prefix("character(", "char(");
    if (s == "character") s = "char(1)";
    if (s == "int" || s == "int4") s = "integer";
    if (s == "int8") s = "bigint";
    if (s == "int2") s = "smallint";
    if (s.starts_with("numeric(") && s.ends_with(",0)")) s = s.substr(0, s.size() - 3) + ")";
    return s;
}

const Catalogue& catalogue() {
    // This is built once, on first call, after every family has declared, so a like may name a
    // table declared later. Every caller shares the same instance.
    static const Catalogue c = [] {
        Catalogue cat;
        declare_all_families(cat);
        cat.resolve_likes();
        return cat;
    }();
    return c;
}

}  // namespace tarvex::schema
