-- Catalog views of the schema SYSKOV: the workstation editions' catalog
-- (SYSTABLES, SYSCOLUMNS, SYSDATATYPES, SYSINDEXES, SYSTABLESPACES,
-- SYSNODEGROUPDEF) and the mainframe edition's (SYSTABLESPACE, SYSKEYS,
-- SYSINDEXPART, SYSTABLEPART, SYSSTOGROUP). Names are written in lower case
-- here; 08_names.sql gives them the upper-case names of the dialect.

CREATE SCHEMA syskov;
GRANT USAGE ON SCHEMA syskov TO PUBLIC;

CREATE VIEW syskov.systables AS
SELECT t.name, t.creator, t.type, t.tbspace, t.ngname, t.tsname, t.dbname
FROM zyrvantra.tables t;

CREATE VIEW syskov.syscolumns AS
SELECT c.colname AS name,
       c.tbname,
       c.creator AS tbcreator,
       c.colno,
       (CASE WHEN c.is_domain THEN 'DISTINCT' ELSE c.skov_type END)::char(8) AS coltype,
       c.len AS length,
       c.scale,
       c.nulls,
       (CASE WHEN c.is_char THEN 819 ELSE 0 END)::smallint AS codepage,
       (CASE WHEN c.is_domain THEN c.dom_name ELSE c.skov_type END)::varchar(128) AS typename,
       (CASE WHEN c.is_domain THEN c.dom_schema ELSE 'SYSKOV' END)::varchar(128) AS typeschema,
       c.partkeyseq,
       'N'::char(1) AS foreignkey
FROM zyrvantra.columns c;

CREATE VIEW syskov.sysdatatypes AS
SELECT d.name, d.schema, d.skov_type::char(8) AS sourcetype, d.len AS length, d.scale
FROM zyrvantra.domains d;

CREATE VIEW syskov.sysindexes AS
SELECT i.name, i.creator, i.tbname, i.tbcreator, i.colcount, i.uniquerule, i.colnames,
       COALESCE(o.bpool, zyrvantra.default_bpool())::varchar(128) AS bpool,
       COALESCE(o.closerule, zyrvantra.default_closerule())::char(1) AS closerule
FROM zyrvantra.indexes i
LEFT JOIN zyrvantra.ix_options o ON o.indexoid = i.indexoid;

CREATE VIEW syskov.systablespaces AS
SELECT ts.tbspace FROM zyrvantra.tablespaces ts;

CREATE VIEW syskov.sysnodegroupdef AS
SELECT 'ZYRNG'::varchar(128) AS ngname, n.nodenum, n.nodename, n.in_use
FROM zyrvantra.nodes n;

-- Mainframe table spaces: the recorded ones, one implicit table space per
-- table placed in none, and the space that holds the views.
CREATE VIEW syskov.systablespace AS
SELECT m.tsname AS name, m.dbname, m.numparts AS partitions,
       (SELECT count(*) FROM zyrvantra.tables t
        WHERE t.type = 'T' AND t.dbname = m.dbname AND t.tsname = m.tsname)::smallint AS ntables,
       m.bpool, m.closerule, 'N'::char(1) AS implicit
FROM zyrvantra.mf_tablespaces m
UNION ALL
SELECT t.tsname, t.dbname, 0::smallint, 1::smallint, zyrvantra.default_bpool(),
       zyrvantra.default_closerule(), 'Y'::char(1)
FROM zyrvantra.tables t
WHERE t.implicit_ts
UNION ALL
SELECT 'SYSVIEWS', 'DSNDB06', 0::smallint, 0::smallint, zyrvantra.default_bpool(),
       zyrvantra.default_closerule(), 'N'::char(1);

CREATE VIEW syskov.syskeys AS
SELECT i.creator AS ixcreator, i.name AS ixname, k.colname, k.colseq, k.ordering
FROM zyrvantra.indexes i
JOIN zyrvantra.index_columns k ON k.indexoid = i.indexoid AND k.ordering <> 'I';

CREATE VIEW syskov.sysindexpart AS
SELECT i.creator AS ixcreator, i.name AS ixname, p.partition, p.pqty, p.sqty
FROM zyrvantra.indexes i
JOIN zyrvantra.ix_parts p ON p.indexoid = i.indexoid
UNION ALL
SELECT i.creator, i.name, 0::smallint,
       COALESCE(o.pqty, zyrvantra.default_qty()), COALESCE(o.sqty, zyrvantra.default_qty())
FROM zyrvantra.indexes i
LEFT JOIN zyrvantra.ix_options o ON o.indexoid = i.indexoid
WHERE NOT EXISTS (SELECT 1 FROM zyrvantra.ix_parts p WHERE p.indexoid = i.indexoid);

-- Table-space partitions, each with the partition of the partitioning index
-- of the table that lies in it, and partition 0 of every implicit space.
CREATE VIEW syskov.systablepart AS
SELECT p.dbname, p.tsname, p.partition, p.pqty, p.sqty,
       x.creator AS ixcreator, x.name AS ixname, x.limitkey
FROM zyrvantra.mf_tsparts p
LEFT JOIN (SELECT i.dbname, i.tsname, i.creator, i.name, ip.partition, ip.limitkey
           FROM zyrvantra.indexes i
           JOIN zyrvantra.ix_parts ip ON ip.indexoid = i.indexoid) AS x
       ON x.dbname = p.dbname AND x.tsname = p.tsname AND x.partition = p.partition
UNION ALL
SELECT t.dbname, t.tsname, 0::smallint, zyrvantra.default_qty(), zyrvantra.default_qty(),
       NULL, NULL, NULL
FROM zyrvantra.tables t
WHERE t.implicit_ts;

-- Names blank-padded to eight characters, as the mainframe catalog's CHAR(8)
-- holds them: the system tells the group named exactly like its prefix by
-- comparing with the prefix padded to eight.
CREATE VIEW syskov.sysstogroup AS
SELECT rpad(s.name, greatest(8, length(s.name)))::varchar(128) AS name
FROM zyrvantra.stogroups s;

GRANT SELECT ON ALL TABLES IN SCHEMA syskov TO PUBLIC;
