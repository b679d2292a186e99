// Query results. The shape a caller expects is said at the call site
// (one_row, optional_row, no_rows, value<T>); each fails naming the statement.
#pragma once

#include "db/error.h"
#include "db/value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct pg_result;

namespace tarvex::db {

class Result;

class Field {
public:
    Field(const Result* r, int row, int col) : r_(r), row_(row), col_(col) {}

    bool is_null() const;
    // NULL reads as "".
    std::string text() const;
    std::string_view view() const;
    template <typename T> T as() const;
    // NULL gives the fallback; conversion errors still raise.
    template <typename T> T as(T fallback) const { return is_null() ? fallback : as<T>(); }
    template <typename T> std::optional<T> opt() const {
        if (is_null()) return std::nullopt;
        return as<T>();
    }
    const char* name() const;

private:
    const Result* r_;
    int row_, col_;
};

class Row {
public:
    Row(const Result* r, int row) : r_(r), row_(row) {}
    Field operator[](int col) const;
    Field operator[](std::string_view name) const;
    int size() const;

private:
    const Result* r_;
    int row_;
};

class Result {
public:
    Result() = default;
    Result(pg_result* res, std::string statement);

    int size() const;
    bool empty() const { return size() == 0; }
    int columns() const;
    std::string column_name(int col) const;
    int column_index(std::string_view name) const;  // -1 when absent
    // Rows changed by an INSERT, UPDATE, DELETE or COPY.
    long long affected() const;

    Row operator[](int row) const { return Row(this, row); }
    Row one_row() const;
    std::optional<Row> optional_row() const;
    void no_rows() const;
    // The single value of the single row.
    template <typename T> T value() const { return one_row()[0].template as<T>(); }
    const std::string& statement() const { return statement_; }

    struct Iter {
        const Result* r;
        int i;
        Row operator*() const { return Row(r, i); }
        Iter& operator++() { ++i; return *this; }
        bool operator!=(const Iter& o) const { return i != o.i; }
    };
    Iter begin() const { return {this, 0}; }
    Iter end() const { return {this, size()}; }

    pg_result* raw() const { return res_.get(); }

private:
    std::shared_ptr<pg_result> res_;
    std::string statement_;
};

template <> std::string Field::as<std::string>() const;
template <> int Field::as<int>() const;
template <> long long Field::as<long long>() const;
template <> double Field::as<double>() const;
template <> bool Field::as<bool>() const;
template <> Date Field::as<Date>() const;
template <> DateTime Field::as<DateTime>() const;
template <> Numeric Field::as<Numeric>() const;

}  // namespace tarvex::db
