#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QVariant>

// One value of a row. A NULL value is an invalid QVariant: Value() is then
// "nil" and StringValue() empty.
class DatabaseColumn
{
public:
    static constexpr int PictureFormatPNG = 151;

    DatabaseColumn() = default;
    DatabaseColumn(QString name, int type, QVariant value);

    const QString& Name() const { return name_; }
    int Type() const { return type_; }

    const QVariant& Value() const { return value_; }
    void SetValue(const QVariant& value);
    bool IsNull() const { return !value_.isValid() || value_.isNull(); }

    // The value as a person reads it: text as it is, numbers as SQLite
    // writes them, NULL as empty.
    QString StringValue() const { return TextOf(value_); }
    // What StringValue gives for a column holding `value`.
    static QString TextOf(const QVariant& value);
    qint64 IntegerValue() const;
    double DoubleValue() const;
    bool BooleanValue() const;
    QDateTime DateTimeValue() const;

    // Pictures are stored as encoded image bytes; format 151 is PNG, quality -1 the encoder's default.
    QImage PictureValue() const;
    void SetPictureValue(const QImage& picture, int format = PictureFormatPNG, int quality = -1);

private:
    // The row set fills its columns' values and types for each row.
    friend class RowSetCursor;

    QString name_;
    int type_ = 0;
    QVariant value_;
};
