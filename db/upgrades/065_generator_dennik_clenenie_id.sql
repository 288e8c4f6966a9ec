create generator dennik_clenenie_id;
