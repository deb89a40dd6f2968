#pragma once
#include "reports/reportparts.h"

// The school year's summary ("Sprawozdanie finansowe za rok szkolny"), for
// the parents' general meeting: funds and cash at the start of the year,
// every revenue and cost category month by month from September to August
// with the year's total, the totals, funds and cash at the end, and the
// number of documents of each kind.

// One category's amounts: one per month from September (0) to August (11).
struct YearCategory {
    int id = 0;
    QString name;
    QVector<Cents> months = QVector<Cents>(12, 0);

    Cents Year() const;
};

struct YearReportData {
    int firstYear = 0; // the year the school year begins in (September)
    // Funds (bank and cash) and cash in the till before September and after
    // August.
    Cents fundsStart = 0, cashStart = 0;
    Cents fundsEnd = 0, cashEnd = 0;
    // Active categories and any other one with amounts in the year, by key.
    QVector<YearCategory> revenues;
    QVector<YearCategory> costs;
    int kp = 0, kw = 0, wb = 0; // documents of each kind in the year

    QString Label() const; // "2023/2024"
    // Sums over the categories of a kind, per month (0..11).
    QVector<Cents> RevenueTotals() const;
    QVector<Cents> CostTotals() const;
};

// The school years the ledger has periods in, as the years they begin in,
// ascending (throws DbError).
QVector<int> SchoolYearsPresent();

// The summary of the school year beginning in September of firstYear. A
// period belongs to the month its first document is dated in. Everything
// comes from one aggregate read of the ledger (throws DbError).
YearReportData LoadYearReport(int firstYear);

// Landscape A4 pages, with the table for CSV export.
Report YearReport(const YearReportData& data);
