create view druhy_dokladov_combo
(jedin,nazov_skratka,nazov,skratka)
as
select a.jedin,cast(a.skratka||' - '||a.nazov as varchar(35)),a.skratka,a.nazov from druhy_dokladov a
union all
select a.jedin,cast(a.nazov||' - '||a.skratka as varchar(35)),a.skratka,a.nazov from druhy_dokladov a
