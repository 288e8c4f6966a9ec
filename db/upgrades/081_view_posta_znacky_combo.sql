create view posta_znacky_combo
(poradie,jedin,nazov_skratka,nazov,skratka,lehota)
as
select cast(0 as smallint),a.jedin,cast(a.skratka||' - '||a.nazov as varchar(35)),a.skratka,a.nazov,a.lehota from posta_znacky a
union all
select cast(1 as smallint),a.jedin,cast(a.nazov||' - '||a.skratka as varchar(35)),a.skratka,a.nazov,a.lehota from posta_znacky a
