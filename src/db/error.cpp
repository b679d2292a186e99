/*
 * Builds the db layer's error, keeping SQLSTATE, message and failing statement beside the
 * runtime_error text.
 */
#include "db/error.h"

namespace tarvex::db {

Error::Error(std::string sqlstate, std::string message, std::string statement)
    : std::runtime_error(message),
      sqlstate_(std::move(sqlstate)),
      message_(std::move(message)),
      statement_(std::move(statement)) {}

}  // namespace tarvex::db
