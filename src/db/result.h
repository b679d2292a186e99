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

class Row;
class Field;

// A result keeps the server's answer alive for every Row and Field taken
// from it, so a row may outlive the Result object it came from.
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

    Row operator[](int row) const;
    Row one_row() const;
    std::optional<Row> optional_row() const;
    void no_rows() const;
    // The single value of the single row.
    template <typename T> T value() const;
    const std::string& statement() const;

    struct Iter {
        const Result* r;
        int i;
        Row operator*() const;
        Iter& operator++() { ++i; return *this; }
        bool operator!=(const Iter& o) const { return i != o.i; }
    };
    Iter begin() const { return {this, 0}; }
    Iter end() const { return {this, size()}; }

    pg_result* raw() const;

private:
    struct Data;
    std::shared_ptr<const Data> d_;
};

class Field {
public:
    Field(Result r, int row, int col) : r_(std::move(r)), row_(row), col_(col) {}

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
    Result r_;
    int row_, col_;
};

class Row {
public:
    Row(Result r, int row) : r_(std::move(r)), row_(row) {}
    Field operator[](int col) const;
    Field operator[](std::string_view name) const;
    int size() const;

private:
    Result r_;
    int row_;
};

inline Row Result::operator[](int row) const { return Row(*this, row); }
inline Row Result::Iter::operator*() const { return Row(*r, i); }
template <typename T> T Result::value() const { return one_row()[0].template as<T>(); }

template <> std::string Field::as<std::string>() const;
template <> int Field::as<int>() const;
template <> long long Field::as<long long>() const;
template <> double Field::as<double>() const;
template <> bool Field::as<bool>() const;
template <> Date Field::as<Date>() const;
template <> DateTime Field::as<DateTime>() const;
template <> Numeric Field::as<Numeric>() const;

}  // namespace tarvex::db
