-- Private schema of the Vantra stand-in.
--
-- zyrvantra holds the emulation tables (nodes, table spaces, recorded
-- placement and partitioning keys, the mainframe edition's table spaces,
-- storage groups and index partitions), the type mapping of PostgreSQL
-- types onto the Vantra type names, and the resolved object lists that the
-- catalog views of syskov, syscat and xcat2 are built on. Everyone may read
-- it; only the functions of 06_ddl.sql and the superuser write it.

CREATE SCHEMA zyrvantra;
GRANT USAGE ON SCHEMA zyrvantra TO PUBLIC;
ALTER DEFAULT PRIVILEGES IN SCHEMA zyrvantra GRANT SELECT ON TABLES TO PUBLIC;

-- The nodes of the one node group ZYRNG.
CREATE TABLE zyrvantra.nodes (
    nodenum  smallint PRIMARY KEY CHECK (nodenum >= 0),
    nodename varchar(128) NOT NULL,
    in_use   char(1) NOT NULL CHECK (in_use IN ('Y', 'N'))
);
INSERT INTO zyrvantra.nodes SELECT n, 'zyrnode' || n, 'Y' FROM generate_series(0, 3) AS n;

-- Table spaces of the workstation editions, each in a node group.
CREATE TABLE zyrvantra.tablespaces (
    tbspace varchar(128) PRIMARY KEY,
    ngname  varchar(128) NOT NULL
);
INSERT INTO zyrvantra.tablespaces VALUES ('ZYRTS', 'ZYRNG');

-- Placement recorded from the tails of CREATE TABLE; a table without a row
-- lies in ZYRTS, in ZYRNG and in an implicit table space of HSTQ07.
CREATE TABLE zyrvantra.placement (
    reloid  oid PRIMARY KEY,
    tbspace varchar(128),
    ngname  varchar(128),
    dbname  varchar(128),
    tsname  varchar(128)
);

-- Partitioning keys recorded from PARTITIONING KEY clauses, by column number.
CREATE TABLE zyrvantra.partkey (
    reloid oid NOT NULL,
    keyseq smallint NOT NULL,
    attnum smallint NOT NULL,
    PRIMARY KEY (reloid, keyseq)
);

-- Storage groups of the mainframe edition, as scripts/vantra-db stogroups sets them.
CREATE TABLE zyrvantra.stogroups (
    name varchar(128) PRIMARY KEY
);

-- Table spaces of the mainframe edition; space quantities in 4-kilobyte units.
CREATE TABLE zyrvantra.mf_tablespaces (
    dbname    varchar(128) NOT NULL,
    tsname    varchar(128) NOT NULL,
    numparts  smallint NOT NULL,
    bpool     varchar(128) NOT NULL,
    closerule char(1) NOT NULL,
    owner     name NOT NULL,
    PRIMARY KEY (dbname, tsname)
);
CREATE TABLE zyrvantra.mf_tsparts (
    dbname    varchar(128) NOT NULL,
    tsname    varchar(128) NOT NULL,
    partition smallint NOT NULL,
    stogroup  varchar(128),
    pqty      integer NOT NULL,
    sqty      integer NOT NULL,
    PRIMARY KEY (dbname, tsname, partition),
    FOREIGN KEY (dbname, tsname) REFERENCES zyrvantra.mf_tablespaces ON DELETE CASCADE
);

-- Options and partitions of mainframe indexes.
CREATE TABLE zyrvantra.ix_options (
    indexoid  oid PRIMARY KEY,
    bpool     varchar(128),
    closerule char(1),
    stogroup  varchar(128),
    pqty      integer,
    sqty      integer
);
CREATE TABLE zyrvantra.ix_parts (
    indexoid  oid NOT NULL,
    partition smallint NOT NULL,
    limitkey  varchar(512) NOT NULL,
    stogroup  varchar(128),
    pqty      integer NOT NULL,
    sqty      integer NOT NULL,
    PRIMARY KEY (indexoid, partition)
);

-- Space quantities and storage options where nothing was recorded.
CREATE FUNCTION zyrvantra.default_qty() RETURNS integer
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT 3 $$;
CREATE FUNCTION zyrvantra.default_bpool() RETURNS varchar
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT 'BP0'::varchar $$;
CREATE FUNCTION zyrvantra.default_closerule() RETURNS char
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT 'Y'::char $$;
CREATE FUNCTION zyrvantra.default_database() RETURNS varchar
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT 'HSTQ07'::varchar $$;

-- The innermost base type of a domain and the type modifier that applies to it.
CREATE FUNCTION zyrvantra.basetype(typ oid, typmod integer)
    RETURNS TABLE (btyp oid, btypmod integer)
    LANGUAGE sql STABLE PARALLEL SAFE AS $$
    WITH RECURSIVE r(t, m, depth) AS (
        SELECT typ, typmod, 0
        UNION ALL
        SELECT p.typbasetype, CASE WHEN p.typtypmod <> -1 THEN p.typtypmod ELSE r.m END, r.depth + 1
        FROM r JOIN pg_catalog.pg_type p ON p.oid = r.t
        WHERE p.typtype = 'd'
    )
    SELECT t, m FROM r ORDER BY depth DESC LIMIT 1
$$;

-- A PostgreSQL type as the Vantra catalogs name it: the type name of the
-- workstation and mainframe catalogs (SYSKOV, XCAT2), the one of SYSCAT,
-- length and scale, whether it holds characters, and whether it is known.
-- Plain SQL returning a table, so that the planner inlines it into the
-- catalog views and a query about one table maps only that table's columns.
CREATE FUNCTION zyrvantra.typemap(typ oid, typmod integer)
    RETURNS TABLE (skov_type varchar(8), cat_type varchar(18), len integer, scale smallint,
                   is_char boolean, known boolean)
    LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT (CASE WHEN k.known THEN k.skov
                 ELSE left(upper(pg_catalog.format_type(typ, NULL)), 8) END)::varchar(8),
           (CASE WHEN k.known THEN k.cat
                 ELSE left(upper(pg_catalog.format_type(typ, NULL)), 18) END)::varchar(18),
           CASE WHEN k.known THEN k.len
                ELSE greatest((SELECT t.typlen FROM pg_catalog.pg_type t WHERE t.oid = typ), 0)::integer
           END,
           (CASE WHEN k.known THEN k.sc ELSE 0 END)::smallint,
           k.known AND k.ch,
           k.known
    FROM (SELECT x.*,
                 -- No decimal type of the catalogs has a scale below zero or
                 -- above its precision, and no 16-bit length holds more than
                 -- 32767.
                 x.skov IS NOT NULL
                 AND NOT (typ = 1700 AND typmod >= 4 AND (x.sc < 0 OR x.sc > x.len))
                 AND NOT (typ IN (1042, 1043) AND typmod - 4 > 32767) AS known
          FROM (SELECT
                    CASE WHEN typ = 21 THEN 'SMALLINT' WHEN typ = 23 THEN 'INTEGER'
                         WHEN typ = 20 THEN 'BIGINT' WHEN typ = 700 THEN 'REAL'
                         WHEN typ = 701 OR (typ = 1700 AND typmod < 4) THEN 'FLOAT'
                         WHEN typ = 1700 THEN 'DECIMAL'
                         WHEN typ = 1042 AND typmod >= 4 THEN 'CHAR'
                         WHEN typ = 1043 AND typmod >= 4 THEN 'VARCHAR'
                         WHEN typ IN (25, 1042, 1043) THEN 'LONGVAR'
                         WHEN typ = 1082 THEN 'DATE' WHEN typ = 1083 THEN 'TIME'
                         WHEN typ = 1114 THEN 'TIMESTMP' END AS skov,
                    CASE WHEN typ = 21 THEN 'SMALLINT' WHEN typ = 23 THEN 'INTEGER'
                         WHEN typ = 20 THEN 'BIGINT' WHEN typ = 700 THEN 'REAL'
                         WHEN typ = 701 OR (typ = 1700 AND typmod < 4) THEN 'DOUBLE'
                         WHEN typ = 1700 THEN 'DECIMAL'
                         WHEN typ = 1042 AND typmod >= 4 THEN 'CHARACTER'
                         WHEN typ = 1043 AND typmod >= 4 THEN 'VARCHAR'
                         WHEN typ IN (25, 1042, 1043) THEN 'LONG VARCHAR'
                         WHEN typ = 1082 THEN 'DATE' WHEN typ = 1083 THEN 'TIME'
                         WHEN typ = 1114 THEN 'TIMESTAMP' END AS cat,
                    CASE WHEN typ = 21 THEN 2 WHEN typ IN (23, 700) THEN 4
                         WHEN typ IN (20, 701) OR (typ = 1700 AND typmod < 4) THEN 8
                         WHEN typ = 1700 THEN ((typmod - 4) >> 16) & 65535
                         WHEN typ IN (1042, 1043) AND typmod >= 4 THEN typmod - 4
                         WHEN typ IN (25, 1042, 1043) THEN 32700
                         WHEN typ = 1082 THEN 4 WHEN typ = 1083 THEN 3 WHEN typ = 1114 THEN 10
                    END AS len,
                    -- The scale of a numeric modifier is an 11-bit signed number.
                    CASE WHEN typ = 1700 AND typmod >= 4 THEN (((typmod - 4) & 2047) # 1024) - 1024
                         ELSE 0 END AS sc,
                    typ IN (25, 1042, 1043) AS ch) AS x) AS k
$$;

-- Tables and views of every schema but PostgreSQL's own and the stand-in's.
CREATE VIEW zyrvantra.objects AS
SELECT c.oid,
       n.nspname::varchar(128) AS creator,
       c.relname::varchar(128) AS name,
       (CASE WHEN c.relkind IN ('r', 'p') THEN 'T' ELSE 'V' END)::char(1) AS type,
       c.relowner AS owner
FROM pg_catalog.pg_class c
JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
WHERE c.relkind IN ('r', 'p', 'v')
  AND n.nspname NOT IN ('pg_catalog', 'information_schema', 'zyrvantra', 'SYSKOV', 'SYSCAT', 'XCAT2')
  AND n.nspname NOT LIKE 'pg\_toast%'
  AND n.nspname NOT LIKE 'pg\_temp\_%';

-- Objects with their placement resolved. Views lie in the mainframe
-- catalog's view space, so that the mainframe table query finds them.
CREATE VIEW zyrvantra.tables AS
SELECT o.oid, o.creator, o.name, o.type, o.owner,
       (CASE WHEN o.type = 'T' THEN
            COALESCE(p.tbspace,
                     (SELECT min(ts.tbspace) FROM zyrvantra.tablespaces ts WHERE ts.ngname = p.ngname),
                     'ZYRTS') END)::varchar(128) AS tbspace,
       (CASE WHEN o.type = 'T' THEN
            COALESCE(p.ngname,
                     (SELECT ts.ngname FROM zyrvantra.tablespaces ts WHERE ts.tbspace = p.tbspace),
                     'ZYRNG') END)::varchar(128) AS ngname,
       (CASE WHEN o.type = 'T' THEN COALESCE(p.dbname, zyrvantra.default_database())
             ELSE 'DSNDB06' END)::varchar(128) AS dbname,
       (CASE WHEN o.type = 'T' THEN COALESCE(p.tsname, 'T' || o.oid::text)
             ELSE 'SYSVIEWS' END)::varchar(128) AS tsname,
       (o.type = 'T' AND p.tsname IS NULL) AS implicit_ts
FROM zyrvantra.objects o
LEFT JOIN zyrvantra.placement p ON p.reloid = o.oid;

-- Columns of the objects: dense numbers from 0, mapped types, partitioning
-- key positions (recorded, else the first column of a known type that is no
-- long string; views have none). The numbering runs per table inside a
-- lateral subquery, so that a filter on the table's name or schema is
-- applied before any column is read.
CREATE VIEW zyrvantra.columns AS
SELECT o.oid AS reloid, o.creator, o.name AS tbname, o.type AS tbtype,
       d.attnum, d.colname, d.colno, d.is_domain, d.dom_schema, d.dom_name, d.skov_type,
       d.cat_type, d.len, d.scale, d.is_char, d.known, d.nulls,
       (CASE WHEN o.type <> 'T' THEN 0
             WHEN d.has_key THEN COALESCE((SELECT k.keyseq FROM zyrvantra.partkey k
                                           WHERE k.reloid = o.oid AND k.attnum = d.attnum), 0)
             WHEN d.attnum = d.default_key THEN 1
             ELSE 0 END)::smallint AS partkeyseq
FROM zyrvantra.objects o
CROSS JOIN LATERAL (
    SELECT c.*,
           min(c.attnum) FILTER (WHERE c.known AND c.skov_type <> 'LONGVAR') OVER () AS default_key,
           EXISTS (SELECT 1 FROM zyrvantra.partkey k WHERE k.reloid = o.oid) AS has_key
    FROM (SELECT a.attnum, a.attname::varchar(128) AS colname,
                 (row_number() OVER (ORDER BY a.attnum) - 1)::smallint AS colno,
                 (t.typtype = 'd') AS is_domain,
                 tn.nspname::varchar(128) AS dom_schema,
                 t.typname::varchar(128) AS dom_name,
                 m.skov_type, m.cat_type, m.len, m.scale, m.is_char, m.known,
                 (CASE WHEN a.attnotnull OR (t.typtype = 'd' AND t.typnotnull) THEN 'N' ELSE 'Y' END)::char(1)
                     AS nulls
          FROM pg_catalog.pg_attribute a
          JOIN pg_catalog.pg_type t ON t.oid = a.atttypid
          JOIN pg_catalog.pg_namespace tn ON tn.oid = t.typnamespace
          CROSS JOIN LATERAL zyrvantra.basetype(a.atttypid, a.atttypmod) b
          CROSS JOIN LATERAL zyrvantra.typemap(b.btyp, b.btypmod) m
          WHERE a.attrelid = o.oid AND a.attnum > 0 AND NOT a.attisdropped) AS c
) AS d;

-- Domains of the listed schemas, with their base types mapped.
CREATE VIEW zyrvantra.domains AS
SELECT n.nspname::varchar(128) AS schema, t.typname::varchar(128) AS name,
       m.skov_type, m.cat_type, m.len, m.scale
FROM pg_catalog.pg_type t
JOIN pg_catalog.pg_namespace n ON n.oid = t.typnamespace
CROSS JOIN LATERAL zyrvantra.basetype(t.oid, -1) b
CROSS JOIN LATERAL zyrvantra.typemap(b.btyp, b.btypmod) m
WHERE t.typtype = 'd'
  AND n.nspname NOT IN ('pg_catalog', 'information_schema', 'zyrvantra', 'SYSKOV', 'SYSCAT', 'XCAT2')
  AND n.nspname NOT LIKE 'pg\_toast%'
  AND n.nspname NOT LIKE 'pg\_temp\_%';

-- Indexes of the listed tables, expression and partial indexes left out.
CREATE VIEW zyrvantra.index_columns AS
SELECT i.indexrelid AS indexoid,
       (k.pos + 1)::smallint AS colseq,
       a.attname::varchar(128) AS colname,
       (CASE WHEN k.pos >= i.indnkeyatts THEN 'I'
             WHEN (i.indoption[k.pos] & 1) = 1 THEN 'D'
             ELSE 'A' END)::char(1) AS ordering
FROM pg_catalog.pg_index i
CROSS JOIN LATERAL generate_series(0, i.indnatts - 1) AS k(pos)
JOIN pg_catalog.pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = i.indkey[k.pos];

CREATE VIEW zyrvantra.indexes AS
SELECT i.indexrelid AS indexoid,
       i.indrelid AS reloid,
       ns.nspname::varchar(128) AS creator,
       ic.relname::varchar(128) AS name,
       t.name AS tbname,
       t.creator AS tbcreator,
       t.dbname, t.tsname,
       i.indnatts::smallint AS colcount,
       i.indnkeyatts::smallint AS nkeys,
       (CASE WHEN i.indisprimary THEN 'P' WHEN i.indisunique THEN 'U' ELSE 'D' END)::char(1)
           AS uniquerule,
       (SELECT string_agg(CASE WHEN c.ordering = 'D' THEN '-' ELSE '+' END || c.colname, ''
                          ORDER BY c.colseq)
        FROM zyrvantra.index_columns c WHERE c.indexoid = i.indexrelid)::varchar(640) AS colnames,
       i.indisunique AS is_unique,
       i.indisclustered AS is_clustered,
       COALESCE((SELECT substr(o, 12)::integer FROM unnest(ic.reloptions) AS o
                 WHERE o LIKE 'fillfactor=%'),
                CASE am.amname WHEN 'hash' THEN 75 WHEN 'spgist' THEN 80 ELSE 90 END)
           AS fillfactor
FROM pg_catalog.pg_index i
JOIN pg_catalog.pg_class ic ON ic.oid = i.indexrelid
JOIN pg_catalog.pg_am am ON am.oid = ic.relam
JOIN pg_catalog.pg_namespace ns ON ns.oid = ic.relnamespace
JOIN zyrvantra.tables t ON t.oid = i.indrelid AND t.type = 'T'
WHERE i.indexprs IS NULL AND i.indpred IS NULL;

GRANT SELECT ON ALL TABLES IN SCHEMA zyrvantra TO PUBLIC;
