#pragma once

#include "library/LibraryAddress.h"

#include <QDialog>

class QLineEdit;

// Asks for the address of a library on a PostgreSQL server, as --library
// takes it. The address holds no password: the server asks for one itself.
class ServerAddressDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ServerAddressDialog(QWidget* parent = nullptr);

    QLineEdit* AddressField;
};

// Runs the dialog through the services in force; answers the address typed,
// or none when the user cancelled or typed no server's address (the user
// has been told then).
LibraryAddress AskForServerAddress();
