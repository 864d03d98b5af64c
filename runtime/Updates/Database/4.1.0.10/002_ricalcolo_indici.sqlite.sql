-- UPPER now knows every letter on SQLite, as on PostgreSQL ("à" gives "À", no longer "à"): the
-- indexes on upper-cased texts written before are computed again with it, so that lookups
-- through them find accented texts too.
REINDEX;
