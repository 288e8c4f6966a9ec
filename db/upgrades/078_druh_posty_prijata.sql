insert into ponuky (jedin,cislo,text,zaradenie,poradie)
values (gen_id(ponuky_id,1),1,'prijatá','druh_posty',1);
