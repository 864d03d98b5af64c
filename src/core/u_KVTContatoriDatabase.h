#pragma once

#include <QtGlobal>

/// What the program has asked the database since it started: the statements it ran (each one a
/// round trip to a server: reads, writes, the begin and end of a unit of work, savepoints) and
/// the statements it prepared (one more round trip each, the first time a connection runs a text
/// with values). Counted on every thread; the benchmarks read them to give the statements of a
/// month, a figure that does not depend on the machine's load.
struct SKVTContatoriDatabase
{
    qint64 Istruzioni = 0;
    qint64 Preparazioni = 0;
    /// Waits for what another workstation holds that ran to the longest wait and gave up
    /// (TKVTBlocchi::AttesaBlocchi): what a command kept the user waiting for in vain.
    qint64 AtteseScadute = 0;

    /// The round trips: statements run and prepared.
    qint64 Viaggi() const { return Istruzioni + Preparazioni; }
};

/// The counts so far.
SKVTContatoriDatabase KVTContatoriDatabase();

/// Counts, for the database layer: a statement run, a statement prepared.
void KVTContaIstruzione();
void KVTContaPreparazione();
/// Counts, for the waits of the database layer: a wait for another workstation that ran out.
void KVTContaAttesaScaduta();
