// The table families of the catalogue. Each declare_* adds its tables,
// sequences, routines and data steps; declare_all_families calls them in the
// order their data steps must run.
#pragma once

namespace tarvex::schema {

class Catalogue;

void declare_start_up_tables(Catalogue& c);
void declare_later_fifo_tables(Catalogue& c);

void declare_all_families(Catalogue& c);

}  // namespace tarvex::schema
