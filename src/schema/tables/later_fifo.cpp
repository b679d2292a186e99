// The first-in first-out analysis of one client's trades: the work table
// FO_CLIENTJDP and the five stored procedures that fill and flag it.
//
// Every row of the work table belongs to one run (RUN_ID, drawn by the
// caller, e.g. from SYSDBSEQUENCE), and every statement of the procedures is
// narrowed to that run and the client, so a run never flags, splits or
// deletes the rows of another run or another client. Rows are addressed by
// the surrogate key ROW_ID. The group keys (contract, option type, strike)
// compare null-safe: a future without option type or strike is matched like
// any other contract.
//
// The matching itself lives once, in FIFO_MATCH_FO; SETBF_FLAG_FO (across
// days, reopening the group's open rows first) and SETBF_FLAG_FO2 (within one
// trade day) call it.
#include "schema/catalogue.h"
#include "schema/tables/families.h"

namespace tarvex::schema {

namespace {

// Shared WHERE fragment that narrows a statement to one group of one run and client. It names
// p_run_id, p_code, p_scrip, p_optiontype and p_strike_price, so every procedure it is spliced
// into must declare parameters with exactly those names. IS NOT DISTINCT FROM treats two NULLs as
// equal: a future row with OPTIONTYPE NULL matches a call with p_optiontype NULL, where plain =
// would yield NULL and select nothing.
constexpr const char* kGroup = R"(run_id = p_run_id AND clientcode = p_code
           AND securityname IS NOT DISTINCT FROM p_scrip
           AND optiontype IS NOT DISTINCT FROM p_optiontype
           AND strikeprice IS NOT DISTINCT FROM p_strike_price)";

// Returns sql with every {group} placeholder replaced by kGroup, leaving the {owner} placeholders
// as they are. Only kMatch and kFlagFirst are passed through it, since they are the only texts
// here that contain {group}.
std::string with_group(std::string sql) {
    // Each pass searches again from the start, and the loop ends only because kGroup itself
    // contains no {group}; 7 is the length of that placeholder.
    for (size_t pos; (pos = sql.find("{group}")) != std::string::npos;) sql.replace(pos, 7, kGroup);
    return sql;
}

// Matches one group's unflagged rows. With p_reopen, rows earlier left open ('DL') are cleared
// first so they match again; with p_by_day, only rows of p_tradedate take part. Equal buy and sell
// totals close every row ('NN'). Otherwise, e.g. buys of 10 then 5 against a sell of 12 give psum
// 15, nsum 12, side 1 and target 12: the sell closes, the 10 closes (running 10), and the 5
// overshoots (running 15). That row is cut to 2 closed, and a copy of 3 is flagged 'DL' with a
// fresh TRN_SLNO; leftover rows of the larger side become 'DL'.
const std::string kMatch = with_group(R"SQL(
CREATE OR REPLACE PROCEDURE {owner}.fifo_match_fo(p_run_id bigint, p_code varchar, p_scrip varchar,
    p_optiontype varchar, p_strike_price numeric, p_by_day boolean, p_tradedate date, p_reopen boolean)
LANGUAGE plpgsql AS $body$
DECLARE
    psum numeric(14,2);
    nsum numeric(14,2);
    target numeric(14,2);
    running numeric(14,2) := 0;
    side integer;
    closed numeric(14,2);
    r record;
BEGIN
    IF p_reopen THEN
        UPDATE {owner}.fo_clientjdp SET jdflag1 = NULL
         WHERE {group} AND jdflag1 = 'DL';
    END IF;

    SELECT COALESCE(SUM(abs(trn_qty)::numeric(14,2)) FILTER (WHERE trn_qty > 0), 0),
           COALESCE(SUM(abs(trn_qty)::numeric(14,2)) FILTER (WHERE trn_qty < 0), 0)
      INTO psum, nsum
      FROM {owner}.fo_clientjdp
     WHERE {group} AND jdflag1 IS NULL
       AND (NOT p_by_day OR trade_date IS NOT DISTINCT FROM p_tradedate);

    IF psum = nsum THEN
        UPDATE {owner}.fo_clientjdp SET jdflag1 = 'NN'
         WHERE {group} AND jdflag1 IS NULL
           AND (NOT p_by_day OR trade_date IS NOT DISTINCT FROM p_tradedate);
    ELSE
        -- The smaller side closes whole; the larger side is walked in time
        -- order up to the smaller side's total.
        side := CASE WHEN psum > nsum THEN 1 ELSE -1 END;
        target := least(psum, nsum);
        UPDATE {owner}.fo_clientjdp SET jdflag1 = 'NN'
         WHERE {group} AND jdflag1 IS NULL AND sign(trn_qty) = -side
           AND (NOT p_by_day OR trade_date IS NOT DISTINCT FROM p_tradedate);
        FOR r IN SELECT row_id, abs(trn_qty)::numeric(14,2) AS qty
                   FROM {owner}.fo_clientjdp
                  WHERE {group} AND jdflag1 IS NULL AND sign(trn_qty) = side
                    AND (NOT p_by_day OR trade_date IS NOT DISTINCT FROM p_tradedate)
                  ORDER BY trade_date, trade_time NULLS LAST, trn_slno NULLS LAST, row_id
        LOOP
            running := running + r.qty;
            IF running <= target THEN
                UPDATE {owner}.fo_clientjdp SET jdflag1 = 'NN' WHERE row_id = r.row_id;
                EXIT WHEN running = target;
            ELSE
                -- The row that straddles the balance point: its closed part
                -- stays on it, the open part goes to a copy.
                closed := r.qty - (running - target);
                UPDATE {owner}.fo_clientjdp SET jdflag1 = 'NN', trn_qty = side * closed
                 WHERE row_id = r.row_id;
                INSERT INTO {owner}.fo_clientjdp
                       (run_id, securityname, trade_date, clientcode, tradeprice, symbol, expirydate,
                        instrument_type, orderno, tradeno, orgclientid, optiontype, strikeprice, exchange,
                        trade_time, trn_slno, trn_qty, netprice, jdflag1)
                SELECT run_id, securityname, trade_date, clientcode, tradeprice, symbol, expirydate,
                       instrument_type, orderno, tradeno, orgclientid, optiontype, strikeprice, exchange,
                       trade_time, nextval('{owner}.sysdbsequence'), side * (running - target), tradeprice, 'DL'
                  FROM {owner}.fo_clientjdp WHERE row_id = r.row_id;
                EXIT;
            END IF;
        END LOOP;
        IF running >= target THEN
            UPDATE {owner}.fo_clientjdp SET jdflag1 = 'DL'
             WHERE {group} AND jdflag1 IS NULL AND sign(trn_qty) = side
               AND (NOT p_by_day OR trade_date IS NOT DISTINCT FROM p_tradedate);
        END IF;
    END IF;

    DELETE FROM {owner}.fo_clientjdp WHERE run_id = p_run_id AND clientcode = p_code AND trn_qty = 0;
END
$body$;
)SQL");

// Matches across all days with reopen set, so p_by_day false makes the NULL date irrelevant and
// 'DL' remainders from earlier passes rejoin the sums. When the group then holds only one side,
// target is 0: the first walked row is cut to 0, its whole quantity moves to a 'DL' copy, and the
// remaining rows are flagged 'DL'. The final DELETE then removes the zero-quantity original, so an
// all-open group stays open with one row renewed. That DELETE covers the whole run and client, not
// just the group.
const std::string kFlagFo = R"SQL(
CREATE OR REPLACE PROCEDURE {owner}.setbf_flag_fo(p_run_id bigint, p_code varchar, p_scrip varchar,
    p_optiontype varchar, p_strike_price numeric)
LANGUAGE plpgsql AS $body$
BEGIN
    CALL {owner}.fifo_match_fo(p_run_id, p_code, p_scrip, p_optiontype, p_strike_price, false, NULL, true);
END
$body$;
)SQL";

// Matches within the single day tradedate and does not reopen, so 'DL' rows left by other calls
// stay out of the sums. Every flagging and splitting statement in FIFO_MATCH_FO adds the
// trade_date filter, so rows of other days are neither flagged nor split. The positional arguments
// run: run id, client, contract, option type, strike, by-day flag, date, reopen flag.
const std::string kFlagFo2 = R"SQL(
CREATE OR REPLACE PROCEDURE {owner}.setbf_flag_fo2(p_run_id bigint, p_code varchar, p_scrip varchar,
    p_optiontype varchar, p_strike_price numeric, tradedate date)
LANGUAGE plpgsql AS $body$
BEGIN
    CALL {owner}.fifo_match_fo(p_run_id, p_code, p_scrip, p_optiontype, p_strike_price, true, tradedate, false);
END
$body$;
)SQL";

// Closes a whole group at once by flagging 'NN' on every row of it in the run, whatever its
// current flag. Unlike the other procedures, p_code comes last, so callers passing arguments by
// position must follow this order, as FIFO_GATHER_FO does.
const std::string kFlagFirst = with_group(R"SQL(
CREATE OR REPLACE PROCEDURE {owner}.setbf_flag_first_fo(p_run_id bigint, p_scrip varchar,
    p_optiontype varchar, p_strike_price numeric, p_code varchar)
LANGUAGE plpgsql AS $body$
BEGIN
    UPDATE {owner}.fo_clientjdp SET jdflag1 = 'NN' WHERE {group};
END
$body$;
)SQL");

// The gathering of one client's trades of the period and opening positions,
// and the flagging of the groups that net to zero. The filters are
// parameters of a static statement: nothing typed reaches the SQL text.
const std::string kGather = R"SQL(
CREATE OR REPLACE PROCEDURE {owner}.fifo_gather_fo(p_run_id bigint, p_instrument_type varchar,
    p_clos_date_prev date, p_date_from date, p_date_to date, p_expiry_date date, p_code varchar)
LANGUAGE plpgsql AS $body$
DECLARE
    g record;
    both_dates boolean := p_date_from IS NOT NULL AND p_date_to IS NOT NULL;
BEGIN
    INSERT INTO {owner}.fo_clientjdp
           (run_id, instrument_type, symbol, expirydate, securityname, optiontype, strikeprice, trade_date,
            clientcode, trn_slno, trn_qty, tradeprice, netprice, userid, orderno, tradeno, trade_time,
            orgclientid, jdflag1, exchange)
    SELECT p_run_id, t.instrument_type, t.symbol, t.expirydate, t.securityname, t.optiontype, t.strikeprice,
           t.trade_date, t.clientcode, t.trn_slno, SUM(t.trn_qty), t.tradeprice, t.tradeprice, t.userid,
           t.orderno, t.tradeno, t.trade_time, t.orgclientid, NULL, COALESCE(t.exchange, 'NFO')
      FROM {owner}.fotrnmast t
      JOIN {owner}.partymst p ON p.par_code = t.clientcode
     WHERE t.tradestatus NOT IN ('BF', 'CF')
       AND (p_instrument_type IS NULL OR t.instrument_type LIKE p_instrument_type || '%')
       AND (NOT both_dates OR t.trade_date BETWEEN p_date_from AND p_date_to)
       AND (p_expiry_date IS NULL OR t.expirydate = p_expiry_date)
       AND t.clientcode = p_code
     GROUP BY t.instrument_type, t.symbol, t.expirydate, t.securityname, t.optiontype, t.strikeprice,
              t.trade_date, t.clientcode, t.trn_slno, t.tradeprice, t.userid, t.orderno, t.tradeno,
              t.trade_time, t.orgclientid, COALESCE(t.exchange, 'NFO')
    UNION ALL
    SELECT p_run_id, t.instrument_type, t.symbol, t.expirydate, t.securityname, t.optiontype, t.strikeprice,
           p_date_from, t.clientcode, NULL, SUM(t.trn_qty), COALESCE(f.closprice, 0), COALESCE(f.closprice, 0),
           NULL, NULL, NULL, NULL, NULL, NULL, COALESCE(t.exchange, 'NFO')
      FROM {owner}.fotrnmast t
      JOIN {owner}.partymst p ON p.par_code = t.clientcode
      LEFT JOIN {owner}.fodailyprice f
             ON f.wdate = p_clos_date_prev AND f.contname = t.securityname
            AND COALESCE(f.strikeprice, 0) = COALESCE(t.strikeprice, 0)
            AND COALESCE(f.optiontype, 'FX') = COALESCE(t.optiontype, 'FX')
            AND COALESCE(f.exchange, 'NFO') = COALESCE(t.exchange, 'NFO')
     WHERE t.tradestatus NOT IN ('BF', 'CF')
       AND (p_instrument_type IS NULL OR t.instrument_type LIKE p_instrument_type || '%')
       AND (NOT both_dates OR (t.trade_date < p_date_from AND t.expirydate >= p_date_from))
       AND (p_expiry_date IS NULL OR t.expirydate = p_expiry_date)
       AND t.clientcode = p_code
     GROUP BY t.instrument_type, t.symbol, t.expirydate, t.securityname, t.optiontype, t.strikeprice,
              t.clientcode, COALESCE(f.closprice, 0), COALESCE(t.exchange, 'NFO')
    HAVING SUM(t.trn_qty) <> 0;

    FOR g IN SELECT securityname, optiontype, strikeprice, clientcode
               FROM {owner}.fo_clientjdp WHERE run_id = p_run_id
              GROUP BY securityname, optiontype, strikeprice, clientcode
             HAVING SUM(trn_qty) = 0
    LOOP
        CALL {owner}.setbf_flag_first_fo(p_run_id, g.securityname, g.optiontype, g.strikeprice, g.clientcode);
    END LOOP;
END
$body$;
)SQL";

// Matching across days in one pass: each open group once (matching a group
// again only renumbers its open rows).
const std::string kReport = R"SQL(
CREATE OR REPLACE PROCEDURE {owner}.fifo_report_fo(instrument_type varchar, clos_date_prev date,
    date_from date, date_to date, expiry_date date, code varchar, p_run_id bigint)
LANGUAGE plpgsql AS $body$
DECLARE
    g record;
BEGIN
    CALL {owner}.fifo_gather_fo(p_run_id, instrument_type, clos_date_prev, date_from, date_to, expiry_date, code);
    FOR g IN SELECT DISTINCT clientcode, securityname, optiontype, strikeprice
               FROM {owner}.fo_clientjdp WHERE run_id = p_run_id AND jdflag1 IS NULL
    LOOP
        CALL {owner}.setbf_flag_fo(p_run_id, g.clientcode, g.securityname, g.optiontype, g.strikeprice);
    END LOOP;
END
$body$;
)SQL";

// Buys against sells within each trade day, then the days' open remainders
// against each other.
const std::string kReport2 = R"SQL(
CREATE OR REPLACE PROCEDURE {owner}.fifo_report_fo2(instrument_type varchar, clos_date_prev date,
    date_from date, date_to date, expiry_date date, code varchar, p_run_id bigint)
LANGUAGE plpgsql AS $body$
DECLARE
    g record;
BEGIN
    CALL {owner}.fifo_gather_fo(p_run_id, instrument_type, clos_date_prev, date_from, date_to, expiry_date, code);
    FOR g IN SELECT DISTINCT clientcode, securityname, optiontype, strikeprice, trade_date
               FROM {owner}.fo_clientjdp WHERE run_id = p_run_id AND jdflag1 IS NULL
    LOOP
        CALL {owner}.setbf_flag_fo2(p_run_id, g.clientcode, g.securityname, g.optiontype, g.strikeprice,
                                    g.trade_date);
    END LOOP;
    FOR g IN SELECT DISTINCT clientcode, securityname, optiontype, strikeprice
               FROM {owner}.fo_clientjdp WHERE run_id = p_run_id AND jdflag1 = 'DL'
    LOOP
        CALL {owner}.setbf_flag_fo(p_run_id, g.clientcode, g.securityname, g.optiontype, g.strikeprice);
    END LOOP;
END
$body$;
)SQL";

}  // namespace

// Declares the work table, the source tables as far as the gathering reads them, the sequence and
// the seven FIFO routines, all under family "later tables".
void declare_later_fifo_tables(Catalogue& c) {
    // JDFLAG1 carries the match state: NULL means not yet matched, 'NN' closed and 'DL' left open.
    // ROW_ID is an identity key, so a split copy gets its own key without the procedures supplying
    // one. The index leads with RUN_ID and CLIENTCODE, the columns the group filter starts with.
    // Text and numeric columns are at least as wide as their FOTRNMAST sources, and quantities and
    // prices are unconstrained numeric, so gathered values and sums fit.
    c.table({.name = "FO_CLIENTJDP",
             .columns = {{.name = "ROW_ID", .type = "bigint", .identity = true},
                         {.name = "RUN_ID", .type = "bigint", .not_null = true},
                         {.name = "INSTRUMENT_TYPE", .type = "varchar(100)"},
                         {.name = "SYMBOL", .type = "varchar(100)"},
                         {.name = "EXPIRYDATE", .type = "date"},
                         {.name = "SECURITYNAME", .type = "varchar(100)"},
                         {.name = "OPTIONTYPE", .type = "varchar(100)"},
                         {.name = "STRIKEPRICE", .type = "numeric"},
                         {.name = "TRADE_DATE", .type = "date"},
                         {.name = "CLIENTCODE", .type = "varchar(100)"},
                         {.name = "TRN_SLNO", .type = "numeric"},
                         {.name = "TRN_QTY", .type = "numeric"},
                         {.name = "TRADEPRICE", .type = "numeric"},
                         {.name = "NETPRICE", .type = "numeric"},
                         {.name = "USERID", .type = "varchar(100)"},
                         {.name = "ORDERNO", .type = "numeric"},
                         {.name = "TRADENO", .type = "numeric"},
                         {.name = "TRADE_TIME", .type = "varchar(100)"},
                         {.name = "ORGCLIENTID", .type = "varchar(100)"},
                         {.name = "JDFLAG1", .type = "varchar(2)"},
                         {.name = "EXCHANGE", .type = "varchar(10)"}},
             .primary_key = {"ROW_ID"},
             .indexes = {{.name = "FO_CLIENTJDP_RUN", .columns = {"RUN_ID", "CLIENTCODE", "SECURITYNAME"}}},
             .family = "later tables"});
    // The trade master, client master and closing prices as the gathering
    // reads them (their families declare the rest).
    c.table({.name = "FOTRNMAST",
             .columns = {{.name = "INSTRUMENT_TYPE", .type = "varchar(6)"},
                         {.name = "SYMBOL", .type = "varchar(10)"},
                         {.name = "EXPIRYDATE", .type = "date"},
                         {.name = "SECURITYNAME", .type = "varchar(50)"},
                         {.name = "OPTIONTYPE", .type = "varchar(2)"},
                         {.name = "STRIKEPRICE", .type = "numeric(14,2)"},
                         {.name = "TRADE_DATE", .type = "date"},
                         {.name = "CLIENTCODE", .type = "varchar(10)"},
                         {.name = "TRN_SLNO", .type = "numeric"},
                         {.name = "TRN_QTY", .type = "numeric(9)"},
                         {.name = "TRADEPRICE", .type = "numeric(14,4)"},
                         {.name = "NETPRICE", .type = "numeric(14,4)"},
                         {.name = "USERID", .type = "varchar(20)"},
                         {.name = "ORDERNO", .type = "numeric(20)"},
                         {.name = "TRADENO", .type = "numeric(16)"},
                         {.name = "TRADE_TIME", .type = "varchar(15)"},
                         {.name = "ORGCLIENTID", .type = "varchar(15)"},
                         {.name = "TRADESTATUS", .type = "varchar(2)"},
                         {.name = "EXCHANGE", .type = "varchar(10)", .default_sql = "'NFO'"}},
             .family = "later tables"});
    // The gathering inner-joins trades to PAR_CODE, so a trade whose client code has no row here
    // is left out of the run.
    c.table({.name = "PARTYMST",
             .columns = {{.name = "PAR_CODE", .type = "varchar(10)"}, {.name = "PAR_NAME", .type = "varchar(100)"}},
             .family = "later tables"});
    // Prices the opening positions. The gathering takes CLOSPRICE of the day p_clos_date_prev,
    // matching contract name, strike (NULL read as 0), option type (NULL read as 'FX') and
    // exchange (NULL read as 'NFO'). With no matching row, the opening row's trade and net price
    // are 0.
    c.table({.name = "FODAILYPRICE",
             .columns = {{.name = "WDATE", .type = "date"},
                         {.name = "CONTNAME", .type = "varchar(50)"},
                         {.name = "STRIKEPRICE", .type = "numeric(14,2)"},
                         {.name = "OPTIONTYPE", .type = "varchar(2)"},
                         {.name = "CLOSPRICE", .type = "numeric(14,4)"},
                         {.name = "EXCHANGE", .type = "varchar(10)", .default_sql = "'NFO'"}},
             .family = "later tables"});
    // FIFO_MATCH_FO draws from this sequence the new TRN_SLNO of each split copy.
    c.sequence({.name = "SYSDBSEQUENCE"});

    // FIFO_REPORT_FO and FIFO_REPORT_FO2 are the entry points. Both call FIFO_GATHER_FO, which
    // loads the client's trades of the period plus one opening row per contract with a nonzero
    // earlier balance, dated p_date_from. It then closes with SETBF_FLAG_FIRST_FO every group
    // whose quantities sum to zero. FIFO_REPORT_FO next matches each still-open group across days.
    // FIFO_REPORT_FO2 matches each group day by day, then across days for groups holding 'DL'
    // rows. Unless both dates are given, the gathering applies no date filter in either branch.
    for (const auto& [name, sql] : {std::pair{"FIFO_MATCH_FO", &kMatch}, std::pair{"SETBF_FLAG_FO", &kFlagFo},
                                    std::pair{"SETBF_FLAG_FO2", &kFlagFo2},
                                    std::pair{"SETBF_FLAG_FIRST_FO", &kFlagFirst},
                                    std::pair{"FIFO_GATHER_FO", &kGather}, std::pair{"FIFO_REPORT_FO", &kReport},
                                    std::pair{"FIFO_REPORT_FO2", &kReport2}})
        c.routine({.name = name, .sql = *sql});
}

}  // namespace tarvex::schema
