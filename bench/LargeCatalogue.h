#pragma once

#include <QString>

// A large catalogue, the same books in a library file and in a server's
// database, each made by one INSERT ... SELECT that the database runs itself
// (counting with a recursive query on SQLite, generate_series on the
// server), so that a million books take seconds, not a million statements.
//
// Titles have two or three words, accented and non-Latin ones among them;
// there are about count / 10 authors, some 3% of books without one; half the
// books belong to a series with a number; reviews run from 100 to 500
// characters, one in fifty to several kilobytes, and a quarter have none.
// The same count always gives the same books. Exactly 100 titles (fewer for
// fewer than 100 books) begin with LargeCataloguePrefix, and no other title,
// author or series does.

// 1,000,000, or the count in TOMEKEEP_BENCH_LARGE_BOOKS for a quicker run.
int LargeCatalogueBooks();

inline const QString LargeCataloguePrefix = QStringLiteral("quokka");

// The library file, made on first use in the run's scratch folder.
QString LargeCatalogueFile();

// The address of a schema of the run's own on the server that
// TOMEKEEP_PG_URL names, made on first use and dropped as the run ends;
// empty without TOMEKEEP_PG_URL.
QString LargeCatalogueServer();
