/*
 * Turns a pick list's state into rows. `build` writes one SELECT from the configuration: columns,
 * fixed conditions, filter clauses, an optional prefix LIKE, an order ending on the key, and a
 * limit, with every value bound through a Binder. `fill` either runs that statement on each call
 * or, for a list narrowed in memory, runs it without the search once per distinct set of filter
 * inputs. It then keeps those rows in `held_`, with the search expressions as extra columns, and
 * narrows them by prefix locally. `choose` reads result variables from the rows the last `fill`
 * left in `rows_`.
 */
#include "common/picklists/pick_list.h"

#include <QString>

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace tarvex::picklists {

// Placeholders are numbered from 1 in binding order, so the third value bound gets "$3"; the
// params vector keeps the same order the placeholders refer to.
std::string Binder::operator()(db::Param p) {
    params_.push_back(std::move(p));
    return "$" + std::to_string(params_.size());
}

// Backslash, percent and underscore each get a backslash in front so they match literally, then
// one trailing % makes it a prefix match: "10%_A" becomes "10\%\_A%".
std::string like_prefix(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 1);
    for (char c : text) {
        if (c == '\\' || c == '%' || c == '_') out += '\\';
        out += c;
    }
    out += '%';
    return out;
}

// An absent name yields a reference to one static empty string instead of inserting into the map,
// so lookups work on a const result.
const std::string& PickResult::operator[](const std::string& name) const {
    static const std::string none;
    auto it = values.find(name);
    return it == values.end() ? none : it->second;
}

PickList::PickList(Session& s, const PickListConfig& cfg, SegmentSchemas seg)
    : s_(s), cfg_(cfg), seg_(std::move(seg)) {
    // The names are fixed here in configuration order; `fill` keeps them and `choose` finds result
    // columns among them.
    rows_.names.reserve(cfg_.columns.size());
    for (const auto& c : cfg_.columns) rows_.names.push_back(c.name);
}

std::string PickList::search_text(std::string_view typed) const {
    std::string t(typed);
    // Apostrophes go before case conversion; either upper flag upper-cases through QString, so
    // letters beyond ASCII convert too.
    if (cfg_.strip_apostrophes) std::erase(t, '\'');
    if (cfg_.upper_typing || cfg_.upper_search) t = QString::fromStdString(t).toUpper().toStdString();
    return t;
}

// -1 means the list has no search choices; a negative `search_on` takes the configured default,
// and an index at or past the end throws.
int PickList::search_index(const PickState& st) const {
    if (cfg_.search.empty()) return -1;
    int i = st.search_on < 0 ? cfg_.default_search : st.search_on;
    if (i >= int(cfg_.search.size())) throw std::out_of_range("no such search choice in " + cfg_.window);
    return i;
}

// An input the caller did not set takes its control's value at opening.
std::string PickList::input_value(const PickState& st, const std::string& name) const {
    // A value the caller set wins; otherwise the first control bound to that input gives its
    // initial value; otherwise empty.
    if (auto it = st.inputs.find(name); it != st.inputs.end()) return it->second;
    for (const auto& c : cfg_.controls)
        if (c.input == name) return c.initial;
    return {};
}

// Without search, the text counts as empty, so filters skipped while searching still apply and no
// LIKE or limit is added. Each search expression is also selected after the shown columns as
// "search 0", "search 1", ..., which `fill` reads by position.
BoundQuery PickList::build(const PickState& st, bool with_search) const {
    Binder bind;
    std::string select;
    for (const auto& c : cfg_.columns)
        select += fmt::format("{}{} AS {}", select.empty() ? "" : ", ", c.expr, db::quote_ident(c.name));
    const int si = search_index(st);
    const std::string text = with_search ? search_text(st.search) : std::string();
    if (!with_search)
        for (size_t i = 0; i < cfg_.search.size(); ++i)
            select += fmt::format(", {} AS {}", cfg_.search[i].expr, db::quote_ident(fmt::format("search {}", i)));

    std::vector<std::string> where = cfg_.where;
    std::string order;
    // Each filter may add a condition; a later filter's non-empty order replaces an earlier one.
    for (const auto& f : cfg_.filters) {
        if (f.ignored_while_searching && !text.empty()) continue;
        Clause c = f.clause(input_value(st, f.input), bind);
        if (!c.where.empty()) where.push_back(c.where);
        if (!c.order.empty()) order = c.order;
    }
    // Order precedence is the search option's order, then the last filter order, then the list's
    // order; the key is always appended, so "name" with key "code" gives "name, code".
    if (!text.empty() && si >= 0) {
        const auto& opt = cfg_.search[size_t(si)];
        where.push_back(fmt::format("{} LIKE {}", opt.expr, bind(like_prefix(text))));
        if (!opt.order.empty()) order = opt.order;
    }
    if (order.empty()) order = cfg_.order;
    if (!cfg_.key.empty()) order += (order.empty() ? "" : ", ") + cfg_.key;

    std::string sql = fmt::format("SELECT {}{} FROM {} AS src", cfg_.distinct ? "DISTINCT " : "", select,
                                  cfg_.source(s_, seg_));
    // Each condition is parenthesised so an OR inside one cannot spread across the ANDs: WHERE (a)
    // AND (b).
    for (size_t i = 0; i < where.size(); ++i) sql += fmt::format(" {} ({})", i ? "AND" : "WHERE", where[i]);
    if (!order.empty()) sql += " ORDER BY " + order;
    // A list held in memory reads all its rows; the limit applies as it narrows.
    if (int limit = cfg_.row_limit ? cfg_.row_limit(s_) : 0; limit > 0 && with_search)
        sql += fmt::format(" LIMIT {}", limit);
    return {std::move(sql), bind.params()};
}

// For a list held in memory this is the unsearched statement that reads every row for the inputs.
BoundQuery PickList::query(const PickState& st) const { return build(st, !cfg_.narrow_in_memory); }

const PickRows& PickList::fill(const PickState& st) {
    const size_t shown = cfg_.columns.size();
    // Queried on every call; only the shown columns are copied, as text.
    if (!cfg_.narrow_in_memory) {
        auto q = build(st, true);
        auto r = s_.db().exec(q.sql, q.params);
        ++round_trips_;
        PickRows fresh;
        fresh.names = rows_.names;
        fresh.rows.reserve(size_t(r.size()));
        for (auto row : r) {
            std::vector<std::string> cells(shown);
            for (size_t c = 0; c < shown; ++c) cells[c] = row[int(c)].text();
            fresh.rows.push_back(std::move(cells));
        }
        rows_ = std::move(fresh);
        return rows_;
    }

    std::string key;
    // The key joins every filter's input with a unit separator, so ("A","BC") and ("AB","C")
    // differ; `held_key_` starts unset, so the first call always reads.
    for (const auto& f : cfg_.filters) key += input_value(st, f.input) + '\x1f';
    if (held_key_ != key) {
        auto q = build(st, false);
        auto r = s_.db().exec(q.sql, q.params);
        ++round_trips_;
        PickRows all;
        const int width = r.columns();
        for (auto row : r) {
            std::vector<std::string> cells(static_cast<size_t>(width));
            for (int c = 0; c < width; ++c) cells[size_t(c)] = row[c].text();
            all.rows.push_back(std::move(cells));
        }
        held_ = std::move(all);
        held_key_ = key;
    }
    const std::string text = search_text(st.search);
    const int si = search_index(st);
    const int limit = cfg_.row_limit ? cfg_.row_limit(s_) : 0;
    rows_.rows.clear();
    for (const auto& row : held_.rows) {
        // The search value sits at column shown + si; rows that do not start with the processed
        // text are skipped, and the limit counts only rows kept.
        if (!text.empty() && si >= 0 && !row[shown + size_t(si)].starts_with(text)) continue;
        rows_.rows.emplace_back(row.begin(), row.begin() + long(shown));
        if (limit > 0 && int(rows_.rows.size()) >= limit) break;
    }
    return rows_;
}

// Fixed items come first, then the first column of each row the items query returns.
std::vector<std::string> PickList::items(const InputControl& c) const {
    std::vector<std::string> out = c.items;
    if (c.items_query) {
        auto q = c.items_query(s_);
        for (auto row : s_.db().exec(q.sql, q.params)) out.push_back(row[0].text());
    }
    return out;
}

// A row outside the last fill, or a list with no results, yields nothing; a result naming a column
// absent from `rows_.names` throws.
std::optional<PickResult> PickList::choose(int row) const {
    if (cfg_.results.empty() || row < 0 || row >= int(rows_.rows.size())) return std::nullopt;
    PickResult r;
    for (const auto& v : cfg_.results) {
        auto it = std::find(rows_.names.begin(), rows_.names.end(), v.column);
        if (it == rows_.names.end())
            throw std::logic_error(fmt::format("{}: result {} names no column", cfg_.window, v.name));
        r.values[v.name] = rows_.rows[size_t(row)][size_t(it - rows_.names.begin())];
    }
    return r;
}

}  // namespace tarvex::picklists
