-- Scalar functions of the Vantra dialect.
--
-- The call-level layer rewrites the Vantra function calls of a statement
-- into calls of these functions, always schema-qualified and quoted
-- (zyrvantra."days"(...)), so that neither the search path nor a user's
-- object of the same name changes what runs. None of them renders a value
-- through the session's date, time-zone or float settings.

-- DAYS: the day number, 0001-01-01 being day 1.
CREATE FUNCTION zyrvantra."days"(date) RETURNS integer
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT ($1 - DATE '0001-01-01') + 1 $$;
CREATE FUNCTION zyrvantra."days"(timestamp) RETURNS integer
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT ($1::date - DATE '0001-01-01') + 1 $$;
CREATE FUNCTION zyrvantra."days"(text) RETURNS integer
    LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$ SELECT ($1::date - DATE '0001-01-01') + 1 $$;

-- MIDNIGHT_SECONDS: whole seconds since midnight, 0 to 86400.
CREATE FUNCTION zyrvantra."midnight_seconds"(time) RETURNS integer
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT floor(extract(epoch FROM $1))::integer $$;
CREATE FUNCTION zyrvantra."midnight_seconds"(timestamp) RETURNS integer
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT floor(extract(epoch FROM $1::time))::integer $$;
CREATE FUNCTION zyrvantra."midnight_seconds"(text) RETURNS integer
    LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$ SELECT floor(extract(epoch FROM $1::time))::integer $$;

-- HOUR, MINUTE, SECOND of a time or a timestamp.
CREATE FUNCTION zyrvantra."hour"(time) RETURNS integer
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT extract(hour FROM $1)::integer $$;
CREATE FUNCTION zyrvantra."hour"(timestamp) RETURNS integer
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT extract(hour FROM $1)::integer $$;
CREATE FUNCTION zyrvantra."minute"(time) RETURNS integer
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT extract(minute FROM $1)::integer $$;
CREATE FUNCTION zyrvantra."minute"(timestamp) RETURNS integer
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT extract(minute FROM $1)::integer $$;
CREATE FUNCTION zyrvantra."second"(time) RETURNS integer
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT floor(extract(second FROM $1))::integer $$;
CREATE FUNCTION zyrvantra."second"(timestamp) RETURNS integer
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT floor(extract(second FROM $1))::integer $$;
CREATE FUNCTION zyrvantra."hour"(text) RETURNS integer
    LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$ SELECT extract(hour FROM trim($1)::time)::integer $$;
CREATE FUNCTION zyrvantra."minute"(text) RETURNS integer
    LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$ SELECT extract(minute FROM trim($1)::time)::integer $$;
CREATE FUNCTION zyrvantra."second"(text) RETURNS integer
    LANGUAGE sql STABLE STRICT PARALLEL SAFE
    AS $$ SELECT floor(extract(second FROM trim($1)::time))::integer $$;

-- DIGITS: the absolute value as a string of digits, zero-padded to the
-- type's precision. A decimal value keeps its own digits and scale, since a
-- value carries no declared precision here.
CREATE FUNCTION zyrvantra."digits"(smallint) RETURNS text
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT lpad(abs($1::integer)::text, 5, '0') $$;
CREATE FUNCTION zyrvantra."digits"(integer) RETURNS text
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT lpad(abs($1::bigint)::text, 10, '0') $$;
CREATE FUNCTION zyrvantra."digits"(bigint) RETURNS text
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT lpad(abs($1::numeric)::text, 19, '0') $$;
CREATE FUNCTION zyrvantra."digits"(numeric) RETURNS text
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT replace(abs($1)::text, '.', '') $$;

-- INTEGER and BIGINT truncate toward zero; out of range is SQLSTATE 22003.
CREATE FUNCTION zyrvantra."integer"(smallint) RETURNS integer
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1::integer $$;
CREATE FUNCTION zyrvantra."integer"(integer) RETURNS integer
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1 $$;
CREATE FUNCTION zyrvantra."integer"(bigint) RETURNS integer
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1::integer $$;
CREATE FUNCTION zyrvantra."integer"(numeric) RETURNS integer
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT trunc($1)::integer $$;
CREATE FUNCTION zyrvantra."integer"(double precision) RETURNS integer
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT trunc($1)::integer $$;
CREATE FUNCTION zyrvantra."integer"(text) RETURNS integer
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT trunc(trim($1)::numeric)::integer $$;
CREATE FUNCTION zyrvantra."bigint"(smallint) RETURNS bigint
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1::bigint $$;
CREATE FUNCTION zyrvantra."bigint"(integer) RETURNS bigint
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1::bigint $$;
CREATE FUNCTION zyrvantra."bigint"(bigint) RETURNS bigint
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1 $$;
CREATE FUNCTION zyrvantra."bigint"(numeric) RETURNS bigint
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT trunc($1)::bigint $$;
CREATE FUNCTION zyrvantra."bigint"(double precision) RETURNS bigint
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT trunc($1)::bigint $$;
CREATE FUNCTION zyrvantra."bigint"(text) RETURNS bigint
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT trunc(trim($1)::numeric)::bigint $$;

-- FLOAT and DOUBLE: double precision.
CREATE FUNCTION zyrvantra."float"(double precision) RETURNS double precision
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1 $$;
CREATE FUNCTION zyrvantra."float"(text) RETURNS double precision
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT trim($1)::double precision $$;
CREATE FUNCTION zyrvantra."double"(double precision) RETURNS double precision
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1 $$;
CREATE FUNCTION zyrvantra."double"(text) RETURNS double precision
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT trim($1)::double precision $$;

-- DECIMAL(v, p, s[, c]): the value rounded to scale s; more than p - s
-- digits before the mark is SQLSTATE 22003. For a character value, c is
-- its decimal mark.
CREATE FUNCTION zyrvantra."decimal"(v numeric, p integer DEFAULT 5, s integer DEFAULT 0)
    RETURNS numeric LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    r numeric;
BEGIN
    IF p < 1 OR p > 1000 OR s < 0 OR s > p THEN
        RAISE EXCEPTION 'DECIMAL precision % and scale % are not valid', p, s
            USING ERRCODE = '22023';
    END IF;
    r := round(v, s);
    IF abs(r) >= 10::numeric ^ (p - s) THEN
        RAISE EXCEPTION 'value % does not fit DECIMAL(%, %)', v, p, s USING ERRCODE = '22003';
    END IF;
    RETURN r;
END
$$;
-- Integers go to numeric directly: through double precision a bigint would
-- lose its last digits.
CREATE FUNCTION zyrvantra."decimal"(v smallint, p integer DEFAULT 5, s integer DEFAULT 0)
    RETURNS numeric LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT zyrvantra."decimal"(v::numeric, p, s) $$;
CREATE FUNCTION zyrvantra."decimal"(v integer, p integer DEFAULT 5, s integer DEFAULT 0)
    RETURNS numeric LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT zyrvantra."decimal"(v::numeric, p, s) $$;
CREATE FUNCTION zyrvantra."decimal"(v bigint, p integer DEFAULT 5, s integer DEFAULT 0)
    RETURNS numeric LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT zyrvantra."decimal"(v::numeric, p, s) $$;
CREATE FUNCTION zyrvantra."decimal"(v double precision, p integer DEFAULT 5, s integer DEFAULT 0)
    RETURNS numeric LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT zyrvantra."decimal"(v::numeric, p, s) $$;
CREATE FUNCTION zyrvantra."decimal"(v text, p integer DEFAULT 5, s integer DEFAULT 0, c text DEFAULT '.')
    RETURNS numeric LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    IF length(c) <> 1 OR c ~ '[0-9+-]' OR c ~ '\s' THEN
        RAISE EXCEPTION 'decimal mark "%" is not valid', c USING ERRCODE = '22023';
    END IF;
    IF c <> '.' THEN
        IF strpos(v, '.') > 0 THEN
            RAISE EXCEPTION 'invalid input syntax for DECIMAL: "%"', v USING ERRCODE = '22018';
        END IF;
        v := replace(v, c, '.');
    END IF;
    RETURN zyrvantra."decimal"(trim(v)::numeric, p, s);
END
$$;

-- Plain decimal text of a binary floating-point number, with just enough
-- digits to read back to the same value.
CREATE FUNCTION zyrvantra.float_text(double precision) RETURNS text
    LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE SET extra_float_digits = 1 AS $$
BEGIN
    IF $1 = 'NaN'::double precision OR $1 IN ('Infinity', '-Infinity') THEN
        RETURN $1::text;
    END IF;
    RETURN ($1::text)::numeric::text;
END
$$;
CREATE FUNCTION zyrvantra.float_text(real) RETURNS text
    LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE SET extra_float_digits = 1 AS $$
BEGIN
    IF $1 = 'NaN'::real OR $1 IN ('Infinity', '-Infinity') THEN
        RETURN $1::text;
    END IF;
    RETURN ($1::text)::numeric::text;
END
$$;

-- CHAR(x): numbers in plain decimal, dates, times and timestamps in the
-- text the driver delivers for them. CHAR(x, L): blank-padded or cut to L.
CREATE FUNCTION zyrvantra."char"(text) RETURNS text
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1 $$;
CREATE FUNCTION zyrvantra."char"(character) RETURNS text
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT concat($1) $$;
CREATE FUNCTION zyrvantra."char"(smallint) RETURNS text
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1::text $$;
CREATE FUNCTION zyrvantra."char"(integer) RETURNS text
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1::text $$;
CREATE FUNCTION zyrvantra."char"(bigint) RETURNS text
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1::text $$;
CREATE FUNCTION zyrvantra."char"(numeric) RETURNS text
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1::text $$;
CREATE FUNCTION zyrvantra."char"(double precision) RETURNS text
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT zyrvantra.float_text($1) $$;
CREATE FUNCTION zyrvantra."char"(real) RETURNS text
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT zyrvantra.float_text($1) $$;
CREATE FUNCTION zyrvantra."char"(date) RETURNS text
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT to_char($1, 'YYYY-MM-DD') $$;
-- Fractions of a second as the driver delivers them: without trailing zeros.
CREATE FUNCTION zyrvantra."char"(time) RETURNS text
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT to_char($1, 'HH24:MI:SS')
           || CASE WHEN date_trunc('second', $1) = $1 THEN '' ELSE rtrim(to_char($1, '.US'), '0') END
$$;
CREATE FUNCTION zyrvantra."char"(timestamp) RETURNS text
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT to_char($1, 'YYYY-MM-DD HH24:MI:SS')
           || CASE WHEN date_trunc('second', $1) = $1 THEN '' ELSE rtrim(to_char($1, '.US'), '0') END
$$;
CREATE FUNCTION zyrvantra."char"(text, integer) RETURNS text
    LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    IF $2 < 0 THEN
        RAISE EXCEPTION 'CHAR length % is not valid', $2 USING ERRCODE = '22023';
    END IF;
    RETURN rpad($1, $2);
END
$$;
CREATE FUNCTION zyrvantra."char"(character, integer) RETURNS text
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT zyrvantra."char"(concat($1), $2) $$;

-- VARCHAR(x[, L]): at most L characters.
CREATE FUNCTION zyrvantra."varchar"(text) RETURNS text
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1 $$;
CREATE FUNCTION zyrvantra."varchar"(text, integer) RETURNS text
    LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    IF $2 < 0 THEN
        RAISE EXCEPTION 'VARCHAR length % is not valid', $2 USING ERRCODE = '22023';
    END IF;
    RETURN left($1, $2);
END
$$;

-- DATE, TIME, TIMESTAMP: casts.
CREATE FUNCTION zyrvantra."date"(date) RETURNS date
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1 $$;
CREATE FUNCTION zyrvantra."date"(timestamp) RETURNS date
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1::date $$;
CREATE FUNCTION zyrvantra."date"(text) RETURNS date
    LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$ SELECT trim($1)::date $$;
CREATE FUNCTION zyrvantra."time"(time) RETURNS time
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1 $$;
CREATE FUNCTION zyrvantra."time"(timestamp) RETURNS time
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1::time $$;
CREATE FUNCTION zyrvantra."time"(text) RETURNS time
    LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$ SELECT trim($1)::time $$;
CREATE FUNCTION zyrvantra."timestamp"(timestamp) RETURNS timestamp
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1 $$;
CREATE FUNCTION zyrvantra."timestamp"(date) RETURNS timestamp
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1::timestamp $$;
CREATE FUNCTION zyrvantra."timestamp"(text) RETURNS timestamp
    LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$ SELECT trim($1)::timestamp $$;
CREATE FUNCTION zyrvantra."timestamp"(date, time) RETURNS timestamp
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1 + $2 $$;

-- NODENUMBER: the in-use node at position h(x) mod k, h being the type's own
-- hash of the value (never its text), k the number of in-use nodes; NULL
-- maps to the first in-use node. hash_array of a one-element array is 31
-- plus the element's hash, modulo 2^32. Over a table with a recorded
-- partitioning key the call layer hands the key's columns in place of the
-- argument, so that a row's node is that of its key whatever column the
-- statement names: one column to NODENUMBER itself, several as their
-- hashes to nodenumber_key.
CREATE FUNCTION zyrvantra.keyhash(anyelement) RETURNS bigint
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN $1 IS NULL THEN 0
                ELSE (hash_array(ARRAY[$1])::bigint - 31) & 4294967295 END
$$;
CREATE FUNCTION zyrvantra.nodeofhash(bigint) RETURNS integer
    LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT (n.nodes)[1 + $1 % cardinality(n.nodes)]
    FROM (SELECT array_agg(nodenum::integer ORDER BY nodenum) AS nodes
          FROM zyrvantra.nodes WHERE in_use = 'Y') AS n
$$;
CREATE FUNCTION zyrvantra."nodenumber"(anyelement) RETURNS integer
    LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT zyrvantra.nodeofhash(zyrvantra.keyhash($1)) $$;
-- The hashes of a key's columns in key order, combined as h * 31 + next
-- modulo 2^32.
CREATE FUNCTION zyrvantra.nodenumber_key(VARIADIC bigint[]) RETURNS integer
    LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT zyrvantra.nodeofhash(
        (SELECT COALESCE(sum(h * ((31::numeric ^ (cardinality($1) - i)) % 4294967296)), 0)
                % 4294967296
         FROM unnest($1) WITH ORDINALITY AS u(h, i))::bigint)
$$;

-- RAND(n): a double in [0, 1], from a generator seeded from n once per
-- statement. The state lives in the session setting zyrvantra.rand: the
-- seed, the start time of the last statement that drew from it, and the
-- generator. It is carried on while a cursor of the statement is fetched
-- (FETCH, MOVE, alone or after the driver's SAVEPOINT and RELEASE) and while
-- a held cursor is filled at COMMIT; any other statement seeds it again.
CREATE FUNCTION zyrvantra.rand_next(x bigint) RETURNS bigint
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    -- xorshift64 with logical shifts on the signed 64-bit type
    SELECT (y2 # ((y2 << 17)))
    FROM (SELECT (y1 # ((y1 >> 7) & 144115188075855871)) AS y2
          FROM (SELECT (x # (x << 13)) AS y1) AS a) AS b
$$;
CREATE FUNCTION zyrvantra.rand_continues() RETURNS boolean
    LANGUAGE plpgsql STABLE AS $$
DECLARE
    part text;
    draws boolean := false;
BEGIN
    FOREACH part IN ARRAY regexp_split_to_array(lower(current_query()), ';') LOOP
        part := btrim(part, E' \t\r\n');
        CONTINUE WHEN part = '';
        IF part ~ '^(fetch|move|commit|end)\M' THEN
            draws := true;
        ELSIF part !~ '^(savepoint|release|close)\M' THEN
            RETURN false;
        END IF;
    END LOOP;
    RETURN draws;
END
$$;
CREATE FUNCTION zyrvantra."rand"(seed bigint) RETURNS double precision
    LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    now   text := statement_timestamp()::text;
    saved text[] := string_to_array(current_setting('zyrvantra.rand', true), '|');
    x     bigint;
BEGIN
    IF saved IS NOT NULL AND cardinality(saved) = 3 AND saved[1] = seed::text
       AND (saved[2] = now OR zyrvantra.rand_continues()) THEN
        x := saved[3]::bigint;
    ELSE
        -- Seed: the value mixed with a fixed odd constant; never zero.
        x := (seed # -7046029254386353131);
        IF x = 0 THEN
            x := 1;
        END IF;
        FOR i IN 1..8 LOOP
            x := zyrvantra.rand_next(x);
        END LOOP;
    END IF;
    x := zyrvantra.rand_next(x);
    PERFORM set_config('zyrvantra.rand', seed::text || '|' || now || '|' || x::text, false);
    -- The top 53 bits as a fraction of 2^53 - 1.
    RETURN ((x >> 11) & 9007199254740991)::double precision / 9007199254740991::double precision;
END
$$;
CREATE FUNCTION zyrvantra."rand"() RETURNS double precision
    LANGUAGE sql VOLATILE AS $$ SELECT random() $$;

GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA zyrvantra TO PUBLIC;
