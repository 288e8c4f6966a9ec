create generator zalohy_id;
