-- A contract taken over in the middle of a week: the week counts whole in the quarter of its
-- Saturday, the days before the take-over from the contract's timetable (or the hours typed as
-- "Lavorato nell'ultima settimana"), unless the opening balances say that those days were already
-- declared to INPS by whoever managed the employment before. The column says so for the
-- contract (every revision holds the same value); 0, the default, counts the whole week.
-- Months computed before keep their rows and their stored contributions.

ALTER TABLE tb_Contratti ADD COLUMN GiorniPresaDenunciati SMALLINT NOT NULL DEFAULT 0;
