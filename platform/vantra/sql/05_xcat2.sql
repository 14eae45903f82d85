-- Catalog views of the schema XCAT2, the midrange edition's catalog, where
-- a table's schema is SYS_DNAME (also given as DBNAME and CREATOR) and an
-- index's schema SYS_IDNAME.

CREATE SCHEMA xcat2;
GRANT USAGE ON SCHEMA xcat2 TO PUBLIC;

CREATE VIEW xcat2.systables AS
SELECT t.name, t.creator AS sys_dname, t.creator, t.creator AS dbname, t.type, t.tbspace, t.ngname
FROM zyrvantra.tables t;

CREATE VIEW xcat2.syscolumns AS
SELECT c.colname AS name,
       c.tbname,
       c.creator AS sys_dname,
       c.creator AS dbname,
       c.colno,
       (CASE WHEN c.is_domain THEN 'DISTINCT' ELSE c.skov_type END)::char(8) AS coltype,
       c.len AS length,
       c.scale,
       c.nulls,
       (CASE WHEN c.is_char THEN 819 ELSE 0 END) AS ccsid
FROM zyrvantra.columns c;

CREATE VIEW xcat2.sysindexes AS
SELECT i.name, i.creator AS sys_idname, i.tbcreator AS sys_dname, i.tbname, i.colcount, i.uniquerule
FROM zyrvantra.indexes i;

CREATE VIEW xcat2.syskeys AS
SELECT i.creator AS sys_idname, i.name AS ixname, k.colname, k.colseq, k.ordering
FROM zyrvantra.indexes i
JOIN zyrvantra.index_columns k ON k.indexoid = i.indexoid AND k.ordering <> 'I';

GRANT SELECT ON ALL TABLES IN SCHEMA xcat2 TO PUBLIC;
