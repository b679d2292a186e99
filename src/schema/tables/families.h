// The table families of the catalogue. Each declare_* adds its tables,
// sequences, routines and data steps; declare_all_families calls them in the
// order their data steps must run.
#pragma once

namespace tarvex::schema {

class Catalogue;

void declare_start_up_tables(Catalogue& c);
void declare_parameter_tables(Catalogue& c);
void declare_client_master_tables(Catalogue& c);
void declare_trades_tables(Catalogue& c);
void declare_bills_tables(Catalogue& c);
void declare_ledger_vouchers_tables(Catalogue& c);
void declare_brokerage_slab_tables(Catalogue& c);
void declare_tax_charge_tables(Catalogue& c);
void declare_loader_staging_tables(Catalogue& c);
void declare_prices_margins_tables(Catalogue& c);
void declare_small_tables(Catalogue& c);
void declare_pick_list_tables(Catalogue& c);
void declare_shared_routine_tables(Catalogue& c);
void declare_parameter_master_tables(Catalogue& c);
void declare_user_tables(Catalogue& c);
void declare_contract_tables(Catalogue& c);
void declare_price_tables(Catalogue& c);
void declare_later_fifo_tables(Catalogue& c);
void declare_later_tables(Catalogue& c);
void declare_gst_era_tables(Catalogue& c);
void declare_later_db_updation_tables(Catalogue& c);
void declare_start_up_additions_tables(Catalogue& c);

void declare_all_families(Catalogue& c);

}  // namespace tarvex::schema
