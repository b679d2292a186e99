#include "schema/tables/families.h"

#include "schema/catalogue.h"

namespace tarvex::schema {

void declare_all_families(Catalogue& c) {
    declare_start_up_tables(c);
    declare_later_fifo_tables(c);
}

}  // namespace tarvex::schema
