-- Names of the catalogs as the dialect spells them.
--
-- The call-level layer folds every unquoted name to upper case and sends it
-- delimited, so the catalog schemas SYSKOV, SYSCAT and XCAT2, their views
-- and the views' columns must have upper-case names. The files before this
-- one write them in lower case for legibility; this renames them all.

DO $$
DECLARE
    s text;
    v record;
    c record;
BEGIN
    FOREACH s IN ARRAY ARRAY['syskov', 'syscat', 'xcat2'] LOOP
        FOR v IN SELECT cl.oid, cl.relname FROM pg_catalog.pg_class cl
                 JOIN pg_catalog.pg_namespace n ON n.oid = cl.relnamespace
                 WHERE n.nspname = s AND cl.relkind = 'v' LOOP
            FOR c IN SELECT a.attname FROM pg_catalog.pg_attribute a
                     WHERE a.attrelid = v.oid AND a.attnum > 0 AND NOT a.attisdropped
                       AND a.attname <> upper(a.attname) LOOP
                EXECUTE format('ALTER VIEW %I.%I RENAME COLUMN %I TO %I', s, v.relname,
                               c.attname, upper(c.attname));
            END LOOP;
            EXECUTE format('ALTER VIEW %I.%I RENAME TO %I', s, v.relname, upper(v.relname));
        END LOOP;
        EXECUTE format('ALTER SCHEMA %I RENAME TO %I', s, upper(s));
    END LOOP;
END
$$;
