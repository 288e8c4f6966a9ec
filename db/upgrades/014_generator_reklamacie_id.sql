create generator reklamacie_id;
