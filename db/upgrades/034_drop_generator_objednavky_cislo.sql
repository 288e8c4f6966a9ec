drop generator OBJEDNAVKY_CISLO;
