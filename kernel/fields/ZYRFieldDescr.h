// ZYRFieldDescr: the physical description that every field owns. For a
// column of a file it is the flat-file descriptor, for a database column its
// SQL description, for a computed field the term that computes the value,
// for an output or constant field just its width (ZYROutputFieldDescr).
//
// The width is the descriptor's first member; the field reads it as its
// field width. Every query has a default that a descriptor kind overrides.
#ifndef ZYR_KERNEL_FIELDS_ZYRFIELDDESCR_H
#define ZYR_KERNEL_FIELDS_ZYRFIELDDESCR_H

class ZYRFieldDescr {
public:
    explicit ZYRFieldDescr(long width = 0) : ivFieldWidth(width) {}
    virtual ~ZYRFieldDescr() = default;

    // Kind of descriptor (0 here; 4 for the output descriptor).
    virtual long fieldDescrType() const { return 0; }
    // Column name.
    virtual const char* getName() const { return nullptr; }
    // Column type.
    virtual long getType() const { return 0; }
    // C data type of the column.
    virtual long getFCType() const { return 0; }
    // SQL data type.
    virtual long getFSqlType() const { return 0; }
    virtual long getLength() const { return 0; }
    virtual long getScale() const { return 0; }
    // Null indicator: the character "0" (48) unless a column says otherwise.
    virtual long getNullInd() const { return 48; }
    // Schema and name of a user-defined type.
    virtual const char* getUdtSchema() const { return nullptr; }
    virtual const char* getUdt() const { return nullptr; }

    long getFieldWidth() const { return ivFieldWidth; }
    void setFieldWidth(long width) { ivFieldWidth = width; }

protected:
    long ivFieldWidth;
};

#endif
