alter table dennik add clenenie_nazov vch_025;
