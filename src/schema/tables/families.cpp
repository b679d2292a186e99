/*
 * Builds the complete catalogue by handing one shared Catalogue to each family's declare function
 * in turn, so every family adds its tables, sequences and routines to the same object.
 */
#include "schema/tables/families.h"

#include "schema/catalogue.h"

namespace tarvex::schema {

// Takes c by reference and returns nothing; the result is whatever the twenty-two calls below
// leave in c.
void declare_all_families(Catalogue& c) {
    declare_start_up_tables(c);
    declare_parameter_tables(c);
    declare_client_master_tables(c);
    declare_trades_tables(c);
    declare_bills_tables(c);
    declare_ledger_vouchers_tables(c);
    declare_brokerage_slab_tables(c);
    declare_tax_charge_tables(c);
    declare_loader_staging_tables(c);
    declare_prices_margins_tables(c);
    declare_small_tables(c);
    declare_pick_list_tables(c);
    declare_shared_routine_tables(c);
    declare_parameter_master_tables(c);
    declare_user_tables(c);
    declare_contract_tables(c);
    declare_price_tables(c);
    declare_later_fifo_tables(c);
    declare_later_tables(c);
    declare_gst_era_tables(c);
    declare_later_db_updation_tables(c);
    declare_start_up_additions_tables(c);
}

}  // namespace tarvex::schema
