-- Emulated DDL of the Vantra dialect and the administration of the stand-in.
--
-- The call-level layer sends a CREATE TABLE with placement tails, a CREATE
-- INDEX with clustering or mainframe tails, CREATE TABLESPACE and DROP
-- TABLESPACE as one call of a function below, so that the statement and
-- what it records succeed or fail together. The statements themselves run
-- with the caller's rights (SECURITY INVOKER); what they record is written
-- by SECURITY DEFINER functions that act only for the owner of the object
-- (or a member of the owning role).

-- Refuses unless the session's role may act for the given owner.
CREATE FUNCTION zyrvantra.check_owner(owner oid, what text) RETURNS void
    LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF owner IS NULL OR NOT pg_has_role(session_user, owner, 'MEMBER') THEN
        RAISE EXCEPTION 'must be owner of %', what USING ERRCODE = '42501';
    END IF;
END
$$;

-- Space quantities are given in kilobytes and kept in 4-kilobyte units.
CREATE FUNCTION zyrvantra.qty_units(kb integer) RETURNS integer
    LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF kb IS NULL THEN
        RETURN zyrvantra.default_qty();
    END IF;
    IF kb <= 0 THEN
        RAISE EXCEPTION 'space quantity % is not valid', kb USING ERRCODE = '22023';
    END IF;
    RETURN (kb + 3) / 4;
END
$$;

CREATE FUNCTION zyrvantra.check_stogroup(g text) RETURNS void
    LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF g IS NOT NULL AND NOT EXISTS (SELECT 1 FROM zyrvantra.stogroups s WHERE s.name = g) THEN
        RAISE EXCEPTION 'storage group "%" does not exist', g USING ERRCODE = '42704';
    END IF;
END
$$;

-- Records placement and partitioning key of a table.
CREATE FUNCTION zyrvantra.record_table(rel oid, tbspace text, ngname text, dbname text,
                                       tsname text, keycols text[]) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    col text;
    pos integer;
    att smallint;
BEGIN
    PERFORM zyrvantra.check_owner((SELECT c.relowner FROM pg_class c WHERE c.oid = rel),
                                  'table ' || COALESCE(rel::regclass::text, '?'));
    IF tbspace IS NOT NULL OR ngname IS NOT NULL OR dbname IS NOT NULL OR tsname IS NOT NULL THEN
        INSERT INTO zyrvantra.placement VALUES (rel, tbspace, ngname, dbname, tsname)
        ON CONFLICT (reloid) DO UPDATE
            SET tbspace = EXCLUDED.tbspace, ngname = EXCLUDED.ngname,
                dbname = EXCLUDED.dbname, tsname = EXCLUDED.tsname;
    END IF;
    IF keycols IS NOT NULL AND cardinality(keycols) > 0 THEN
        DELETE FROM zyrvantra.partkey k WHERE k.reloid = rel;
        FOR col, pos IN SELECT u.c, u.n FROM unnest(keycols) WITH ORDINALITY AS u(c, n) LOOP
            SELECT a.attnum INTO att FROM pg_attribute a
            WHERE a.attrelid = rel AND a.attname = col AND a.attnum > 0 AND NOT a.attisdropped;
            IF att IS NULL THEN
                RAISE EXCEPTION 'column "%" of the partitioning key does not exist', col
                    USING ERRCODE = '42703';
            END IF;
            INSERT INTO zyrvantra.partkey VALUES (rel, pos, att);
        END LOOP;
    END IF;
END
$$;

-- CREATE TABLE with the tails IN, IN DATABASE and PARTITIONING KEY: the
-- placement is checked first, then the table is created and the placement
-- recorded. A name after IN is a table space, else a node group; on the
-- mainframe edition it is a table space of the default database.
CREATE PROCEDURE zyrvantra.create_table(ddl text, tablename text, mainframe boolean, in1 text,
                                       in2 text, in_database text, keycols text[])
    LANGUAGE plpgsql AS $$
DECLARE
    v_tbspace text;
    v_ngname  text;
    v_dbname  text;
    v_tsname  text;
    rel       oid;
BEGIN
    IF in_database IS NOT NULL THEN
        v_dbname := in_database;
    ELSIF in1 IS NOT NULL AND (in2 IS NOT NULL OR mainframe) THEN
        v_dbname := COALESCE(CASE WHEN in2 IS NOT NULL THEN in1 END, zyrvantra.default_database());
        v_tsname := COALESCE(in2, in1);
        IF NOT EXISTS (SELECT 1 FROM zyrvantra.mf_tablespaces m
                       WHERE m.dbname = v_dbname AND m.tsname = v_tsname) THEN
            RAISE EXCEPTION 'table space "%"."%" does not exist', v_dbname, v_tsname
                USING ERRCODE = '42704';
        END IF;
        -- A partitioned table space holds one table.
        IF EXISTS (SELECT 1 FROM zyrvantra.mf_tablespaces m
                   JOIN zyrvantra.placement p ON p.dbname = m.dbname AND p.tsname = m.tsname
                   WHERE m.dbname = v_dbname AND m.tsname = v_tsname AND m.numparts > 0) THEN
            RAISE EXCEPTION 'partitioned table space "%"."%" already holds a table', v_dbname,
                v_tsname USING ERRCODE = '42601';
        END IF;
    ELSIF in1 IS NOT NULL THEN
        IF EXISTS (SELECT 1 FROM zyrvantra.tablespaces ts WHERE ts.tbspace = in1) THEN
            v_tbspace := in1;
        ELSIF in1 = 'ZYRNG' THEN
            v_ngname := in1;
        ELSE
            RAISE EXCEPTION 'table space or node group "%" does not exist', in1
                USING ERRCODE = '42704';
        END IF;
    END IF;
    EXECUTE ddl;
    rel := pg_catalog.to_regclass(tablename);
    IF rel IS NULL THEN
        RAISE EXCEPTION 'table % was not created', tablename USING ERRCODE = '42P01';
    END IF;
    PERFORM zyrvantra.record_table(rel, v_tbspace, v_ngname, v_dbname, v_tsname, keycols);
END
$$;

-- Records storage options and partitions of a mainframe index.
CREATE FUNCTION zyrvantra.record_index(idx oid, bpool text, closerule text, stogroup text,
                                       pqty integer, sqty integer, parts integer[],
                                       limitkeys text[], partgroups text[], partpqty integer[],
                                       partsqty integer[]) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    PERFORM zyrvantra.check_owner(
        (SELECT c.relowner FROM pg_index i JOIN pg_class c ON c.oid = i.indrelid
         WHERE i.indexrelid = idx), 'the table of index ' || COALESCE(idx::regclass::text, '?'));
    INSERT INTO zyrvantra.ix_options
    VALUES (idx, bpool, closerule, stogroup, zyrvantra.qty_units(pqty), zyrvantra.qty_units(sqty))
    ON CONFLICT (indexoid) DO NOTHING;
    IF parts IS NOT NULL THEN
        INSERT INTO zyrvantra.ix_parts
        SELECT idx, u.part, trim(u.lk), u.g, zyrvantra.qty_units(u.p), zyrvantra.qty_units(u.s)
        FROM unnest(parts, limitkeys, partgroups, partpqty, partsqty) AS u(part, lk, g, p, s);
    END IF;
END
$$;

-- CREATE INDEX with clustering or mainframe tails. An index named with a
-- schema other than its table's is refused.
CREATE PROCEDURE zyrvantra.create_index(ddl text, tablename text, idxschema text, idxname text,
                                       clustered boolean, bpool text, closerule text,
                                       stogroup text, pqty integer, sqty integer,
                                       parts integer[], limitkeys text[], partgroups text[],
                                       partpqty integer[], partsqty integer[])
    LANGUAGE plpgsql AS $$
DECLARE
    rel   oid := pg_catalog.to_regclass(tablename);
    relns oid;
    idx   oid;
    g     text;
BEGIN
    IF rel IS NOT NULL THEN
        SELECT c.relnamespace INTO relns FROM pg_catalog.pg_class c WHERE c.oid = rel;
        IF idxschema IS NOT NULL
           AND idxschema <> (SELECT n.nspname FROM pg_catalog.pg_namespace n WHERE n.oid = relns) THEN
            RAISE EXCEPTION 'index schema "%" is not the schema of table %', idxschema, tablename
                USING ERRCODE = '42601';
        END IF;
    END IF;
    -- A table has one partitioning index.
    IF parts IS NOT NULL AND rel IS NOT NULL
       AND EXISTS (SELECT 1 FROM zyrvantra.ix_parts x
                   JOIN pg_catalog.pg_index i ON i.indexrelid = x.indexoid
                   WHERE i.indrelid = rel) THEN
        RAISE EXCEPTION 'table % already has a partitioning index', tablename
            USING ERRCODE = '42601';
    END IF;
    PERFORM zyrvantra.check_stogroup(stogroup);
    IF partgroups IS NOT NULL THEN
        FOREACH g IN ARRAY partgroups LOOP
            PERFORM zyrvantra.check_stogroup(g);
        END LOOP;
    END IF;
    EXECUTE ddl;
    IF rel IS NULL THEN
        rel := pg_catalog.to_regclass(tablename);
        SELECT c.relnamespace INTO relns FROM pg_catalog.pg_class c WHERE c.oid = rel;
    END IF;
    SELECT c.oid INTO idx FROM pg_catalog.pg_class c
    WHERE c.relname = idxname AND c.relnamespace = relns AND c.relkind = 'i';
    IF clustered THEN
        EXECUTE format('ALTER TABLE %s CLUSTER ON %I', rel::regclass, idxname);
    END IF;
    IF bpool IS NOT NULL OR closerule IS NOT NULL OR stogroup IS NOT NULL OR pqty IS NOT NULL
       OR sqty IS NOT NULL OR parts IS NOT NULL THEN
        PERFORM zyrvantra.record_index(idx, bpool, closerule, stogroup, pqty, sqty, parts,
                                       limitkeys, partgroups, partpqty, partsqty);
    END IF;
END
$$;

-- CREATE TABLESPACE of the mainframe edition. The partitions not named
-- take the table space's own storage group and quantities.
CREATE PROCEDURE zyrvantra.create_tablespace(dbname text, tsname text, numparts integer,
                                            parts integer[], partgroups text[],
                                            partpqty integer[], partsqty integer[],
                                            stogroup text, pqty integer, sqty integer,
                                            bpool text, closerule text)
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    db text := COALESCE(dbname, zyrvantra.default_database());
    n  integer := COALESCE(numparts, 0);
    p  integer;
    i  integer;
BEGIN
    IF EXISTS (SELECT 1 FROM zyrvantra.mf_tablespaces m
               WHERE m.dbname = db AND m.tsname = create_tablespace.tsname) THEN
        RAISE EXCEPTION 'table space "%"."%" already exists', db, tsname USING ERRCODE = '42710';
    END IF;
    IF n < 0 OR n > 4096 THEN
        RAISE EXCEPTION 'NUMPARTS % is not valid', n USING ERRCODE = '22023';
    END IF;
    PERFORM zyrvantra.check_stogroup(stogroup);
    INSERT INTO zyrvantra.mf_tablespaces
    VALUES (db, tsname, n, COALESCE(bpool, zyrvantra.default_bpool()),
            COALESCE(closerule, zyrvantra.default_closerule()), session_user);
    IF n = 0 THEN
        IF parts IS NOT NULL THEN
            RAISE EXCEPTION 'PART clauses need NUMPARTS' USING ERRCODE = '42601';
        END IF;
        INSERT INTO zyrvantra.mf_tsparts
        VALUES (db, tsname, 0, stogroup, zyrvantra.qty_units(pqty), zyrvantra.qty_units(sqty));
        RETURN;
    END IF;
    IF parts IS NOT NULL THEN
        FOR i IN 1..cardinality(parts) LOOP
            p := parts[i];
            IF p < 1 OR p > n THEN
                RAISE EXCEPTION 'partition % is not one of 1 to %', p, n USING ERRCODE = '42601';
            END IF;
            PERFORM zyrvantra.check_stogroup(partgroups[i]);
            INSERT INTO zyrvantra.mf_tsparts
            VALUES (db, tsname, p, COALESCE(partgroups[i], stogroup),
                    zyrvantra.qty_units(COALESCE(partpqty[i], pqty)),
                    zyrvantra.qty_units(COALESCE(partsqty[i], sqty)));
        END LOOP;
    END IF;
    INSERT INTO zyrvantra.mf_tsparts
    SELECT db, tsname, s.p, stogroup, zyrvantra.qty_units(pqty), zyrvantra.qty_units(sqty)
    FROM generate_series(1, n) AS s(p)
    WHERE NOT EXISTS (SELECT 1 FROM zyrvantra.mf_tsparts x
                      WHERE x.dbname = db AND x.tsname = create_tablespace.tsname AND x.partition = s.p);
END
$$;

CREATE FUNCTION zyrvantra.forget_tablespace(db text, ts text) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    PERFORM zyrvantra.check_owner(
        (SELECT r.oid FROM zyrvantra.mf_tablespaces m JOIN pg_roles r ON r.rolname = m.owner
         WHERE m.dbname = db AND m.tsname = ts),
        format('table space "%s"."%s"', db, ts));
    DELETE FROM zyrvantra.mf_tablespaces m WHERE m.dbname = db AND m.tsname = ts;
END
$$;

-- DROP TABLESPACE: the tables placed in it are dropped on the caller's own
-- rights, then the record goes.
CREATE PROCEDURE zyrvantra.drop_tablespace(dbname text, tsname text)
    LANGUAGE plpgsql AS $$
DECLARE
    db  text := COALESCE(dbname, zyrvantra.default_database());
    rel oid;
BEGIN
    IF NOT EXISTS (SELECT 1 FROM zyrvantra.mf_tablespaces m
                   WHERE m.dbname = db AND m.tsname = drop_tablespace.tsname) THEN
        RAISE EXCEPTION 'table space "%"."%" does not exist', db, tsname USING ERRCODE = '42704';
    END IF;
    FOR rel IN SELECT p.reloid FROM zyrvantra.placement p
               WHERE p.dbname = db AND p.tsname = drop_tablespace.tsname LOOP
        EXECUTE format('DROP TABLE %s', rel::regclass);
    END LOOP;
    PERFORM zyrvantra.forget_tablespace(db, tsname);
END
$$;

-- Records of dropped tables and indexes go with them.
CREATE FUNCTION zyrvantra.on_sql_drop() RETURNS event_trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    -- A dropped column comes as its table with the column's number as the
    -- sub-object: only that column's key row goes.
    DELETE FROM zyrvantra.placement p USING pg_event_trigger_dropped_objects() d
    WHERE d.classid = 'pg_class'::regclass AND d.objid = p.reloid AND d.objsubid = 0;
    DELETE FROM zyrvantra.partkey k USING pg_event_trigger_dropped_objects() d
    WHERE d.classid = 'pg_class'::regclass AND d.objid = k.reloid
      AND (d.objsubid = 0 OR d.objsubid = k.attnum);
    DELETE FROM zyrvantra.ix_options o USING pg_event_trigger_dropped_objects() d
    WHERE d.classid = 'pg_class'::regclass AND d.objid = o.indexoid AND d.objsubid = 0;
    DELETE FROM zyrvantra.ix_parts x USING pg_event_trigger_dropped_objects() d
    WHERE d.classid = 'pg_class'::regclass AND d.objid = x.indexoid AND d.objsubid = 0;
END
$$;
CREATE EVENT TRIGGER zyrvantra_sql_drop ON sql_drop EXECUTE FUNCTION zyrvantra.on_sql_drop();

-- Administration, for the superuser only (scripts/vantra-db).
CREATE FUNCTION zyrvantra.set_nodes(in_use integer[], unused integer[]) RETURNS void
    LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF in_use IS NULL OR cardinality(in_use) = 0 THEN
        RAISE EXCEPTION 'the node group needs a node in use' USING ERRCODE = '22023';
    END IF;
    DELETE FROM zyrvantra.nodes;
    INSERT INTO zyrvantra.nodes
    SELECT n, 'zyrnode' || n, 'Y' FROM unnest(in_use) AS n
    UNION ALL
    SELECT n, 'zyrnode' || n, 'N' FROM unnest(COALESCE(unused, '{}')) AS n;
END
$$;

CREATE FUNCTION zyrvantra.set_stogroups(names text[]) RETURNS void
    LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    DELETE FROM zyrvantra.stogroups;
    INSERT INTO zyrvantra.stogroups SELECT DISTINCT n FROM unnest(COALESCE(names, '{}')) AS n;
END
$$;

-- A login role with its schema named after it in upper case, since the
-- system makes a user's default schema by upper-casing the user name.
CREATE FUNCTION zyrvantra.add_role(rolename text) RETURNS void
    LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF rolename IS NULL OR rolename = '' OR rolename ~ '[[:cntrl:]]' THEN
        RAISE EXCEPTION 'role name is not valid' USING ERRCODE = '22023';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM pg_roles r WHERE r.rolname = rolename) THEN
        EXECUTE format('CREATE ROLE %I LOGIN', rolename);
    END IF;
    EXECUTE format('CREATE SCHEMA IF NOT EXISTS %I AUTHORIZATION %I', upper(rolename), rolename);
    EXECUTE format('ALTER ROLE %I SET search_path = %I, public', rolename, upper(rolename));
END
$$;

REVOKE EXECUTE ON FUNCTION zyrvantra.set_nodes(integer[], integer[]) FROM PUBLIC;
REVOKE EXECUTE ON FUNCTION zyrvantra.set_stogroups(text[]) FROM PUBLIC;
REVOKE EXECUTE ON FUNCTION zyrvantra.add_role(text) FROM PUBLIC;
