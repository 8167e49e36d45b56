// The overdue loans' notice: told once, as the window opens, over the foot
// of the list; Show Loans opens View > Loans.

#include "windows/Window1.h"

#include "bindkit/TableConnection.h"
#include "library/Loans.h"
#include "platform/db/DatabaseException.h"
#include "platform/ui/Services.h"
#include "windows/OverdueNotice.h"
#include "windows/winLoans.h"

#include <QPushButton>

void Window1::CreateOverdueNotice()
{
    OverdueBar = new OverdueNotice(this);
    OverdueBar->hide();
    connect(OverdueBar->btnShowLoans, &QPushButton::clicked, this, [this] {
        OverdueBar->hide();
        ShowLoansWindow(*this);
    });
}

void Window1::TellOfOverdueLoans()
{
    if (!BooksConnection->Connection)
        return;
    try {
        OverdueBar->ShowCount(int(Loans::OverdueLoans(*BooksConnection->Connection).size()));
    } catch (const DatabaseException& error) {
        // A notice only; the window tells of the library's failures itself.
        CurrentServices().DebugLog(error.Message());
    }
}
