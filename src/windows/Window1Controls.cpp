// The main window's controls and their design-time settings, created in the
// order the kit walks them.

#include "windows/Window1.h"

#include "bindkit/ComboBox.h"
#include "bindkit/DateTimePicker.h"
#include "bindkit/EditingButton.h"
#include "bindkit/NumberField.h"
#include "bindkit/QueryRowsListBox.h"
#include "bindkit/SearchField.h"
#include "bindkit/TableConnection.h"
#include "bindkit/TextArea.h"
#include "bindkit/TextField.h"
#include "exchange/BookChoices.h"
#include "platform/ui/Segment.h"
#include "windows/ControlStyle.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <limits>
#include <tuple>

namespace {

// Builds the child controls of the main window in code and gives them their settings.
// CreateControls runs the steps in order, and each control gets the window as parent, so Qt
// deletes it with the window. The small factory functions below hold what controls of a kind have
// in common; those for bound fields go through EntryControl, which ties the field to a column of
// the table named here. The list, editing button, search field and connection name the same table.
// Tab order and label buddies come later, because they read the member pointers the earlier steps
// fill in.
const QString BooksTable = QStringLiteral("Books");

// A zero-based index into LanguageChoices, so the eighth entry. CreateForm selects it, and it must
// move with the list when an entry is put in before it.
const int EnglishChoice = 7;
// The order of this list and those below counts: ComboBox starts on index 0, so an entry put first
// also becomes the one a new combo box shows, as "Audio" does for the format.
const QStringList FictionNonfictionChoices{"Fiction", "Nonfiction"};
const QStringList FormatChoices{"Audio", "e-book", "hardcover", "paperback"};
const QStringList GenreChoices{
    "Adventure",          "Biography", "Children's", "Comics",           "Cooking", "Fantasy",         "Graphic Novels",
    "Historical Fiction", "History",   "Horror",     "Literary Fiction", "Memoir",  "Mystery",         "Philosophy",
    "Picture Books",      "Poetry",    "Religion",   "Romance",          "Science", "Science Fiction", "Self-Help",
    "Thriller",           "Travel",    "True Crime", "Young Adult"};
const QStringList ConditionChoices{"New", "Excellent", "Good", "Fair", "Poor"};
const QStringList OnlineLocationChoices{
    "Apple Books (iBooks)", "Audible", "box",      "Dropbox",   "Everand (Scribd)", "Kindle",      "Google Books",
    "Google Drive",         "iCloud",  "LibriVox", "Nextcloud", "OneDrive",         "TumbleBooks", "Yandex"};

// "Fiction/Nonfiction::" names the field Fiction/Nonfiction.
QString FieldName(QString labelText)
{
    // All colons at the end go, one for each pass, while one inside the text stays. They go before
    // the spaces are trimmed, so "Room :" becomes "Room".
    while (labelText.endsWith(u':'))
        labelText.chop(1);
    return labelText.trimmed();
}

// A hint in an empty field: lighter than a value, still readable on white.
const QColor HintColor(0x6E, 0x6E, 0x6E);

// In every state, the disabled one included: a book is mostly read in a
// form that is not being edited, where the platform's greyed text can hardly
// be read. Being edited shows in the frame instead: styles draw a field's
// frame a shade darker than the window colour, which for a disabled field
// is made white, so the frame of a field that cannot be typed into fades.
void SetBlackOnWhite(QWidget& control)
{
    // Changes a copy of the control's own palette, so the roles not set here, such as the
    // highlight of selected text, stay as they were.
    QPalette palette = control.palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, Qt::white);
        palette.setColor(group, QPalette::Text, Qt::black);
        // The hint has a role of its own, set apart from Text, so an empty field's hint does not
        // turn as black as a value.
        palette.setColor(group, QPalette::PlaceholderText, HintColor);
    }
    palette.setColor(QPalette::Disabled, QPalette::Window, Qt::white);
    control.setPalette(palette);
}

// The text is given without a mnemonic; SetBuddies puts the ampersand in later and takes the
// field's accessible name from the same text. The right alignment suits a label standing before
// its field, and a caller can change it afterwards, as CreateForm does for lblReview.
QLabel* FormLabel(const QString& name, const QString& text, const QString& toolTip, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setToolTip(toolTip);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetTextColor(*label, Qt::black);
    return label;
}

// The common root of the bound fields. Control can be a type that is built from a parent widget
// and has Table and Column to set; a type without them fails to compile. The column is passed as
// plain text, so a misspelt one is not caught by the compiler.
template <typename Control>
Control* EntryControl(const QString& name, const QString& column, QWidget* parent)
{
    auto* control = new Control(parent);
    control->setObjectName(name);
    control->Table = BooksTable;
    control->Column = column;
    SetBlackOnWhite(*control);
    return control;
}

BindKit::TextField* TextField(const QString& name, const QString& column, QWidget* parent)
{
    auto* field = EntryControl<BindKit::TextField>(name, column, parent);
    // A stored text longer than Qt's default limit would be cut on display
    // and saved back cut.
    field->setMaxLength(std::numeric_limits<int>::max());
    // The field belongs to its parent. The caller gets the pointer to keep in a member and to add
    // what is special to one field, such as Mandatory for the book name.
    return field;
}

BindKit::NumberField* NumberField(const QString& name, const QString& column, QWidget* parent)
{
    auto* field = EntryControl<BindKit::NumberField>(name, column, parent);
    field->Type = BindKit::NumberField::Plain;
    // These fields hold numbers such as an ISBN, which is a row of digits and not a quantity:
    // 9780306406157 would be hard to recognise as 9,780,306,406,157.
    field->ThousandsSeparator = false;
    field->DecimalPlaces = 0;
    return field;
}

// Fills the combo box from a fixed list and starts it on the first entry. A caller that wants
// another start sets the index after this returns, since an index set earlier would be replaced.
BindKit::ComboBox* ComboBox(const QString& name, const QString& column, const QStringList& choices, QWidget* parent)
{
    auto* combo = EntryControl<BindKit::ComboBox>(name, column, parent);
    // The entries come from the choices passed in, added on the next line.
    combo->AutoPopulate = false;
    combo->addItems(choices);
    combo->setCurrentIndex(0);
    return combo;
}

BindKit::DateTimePicker* DatePicker(const QString& name, const QString& column, QWidget* parent)
{
    auto* picker = EntryControl<BindKit::DateTimePicker>(name, column, parent);
    picker->SetDisplayMode(BindKit::DateTimePicker::DateOnly);
    // Without the popup the date is typed or stepped in the field itself, and no calendar drops
    // down.
    picker->setCalendarPopup(false);
    // Turns off the focus ring macOS draws around a native control; on other platforms the
    // attribute has no effect.
    picker->setAttribute(Qt::WA_MacShowFocusRect, false);
    return picker;
}

QFrame* Separator(const QString& name, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Makes a bold push button. A pointSize of zero keeps the size BoldButton gave it, as for About; a
// positive one replaces it.
QPushButton* WindowButton(const QString& name, const QString& caption, int pointSize, QWidget* parent)
{
    QPushButton* button = BoldButton(caption, parent);
    button->setObjectName(name);
    if (pointSize > 0) {
        // Starting from the button's own font keeps its weight and family, so that only the size
        // changes. QFont does not accept a size of zero or less, which leaves zero free to mean no
        // change.
        QFont font = button->font();
        font.setPointSize(pointSize);
        button->setFont(font);
    }
    // In a QDialog, Qt makes push buttons auto-default, and Enter pressed in a field can then set
    // one off. Turning it off here keeps Enter from starting a backup or a print, whatever kind of
    // window is the parent.
    button->setAutoDefault(false);
    SetFocusOutlineContrast(*button);
    return button;
}

} // namespace

// The order of the calls matters in two ways. It sets the order of the window's children, and
// SetTabOrder and SetBuddies use pointers that CreateList, CreateForm and CreateButtons must have
// filled in first. A control added to the tab order or given a label has to be created above those
// two calls.
void Window1::CreateControls()
{
    CreateList();
    CreateConnection();
    CreateForm();
    CreateButtons();
    CreateCoverControls();
    SetTabOrder();
    SetBuddies();
    CreateMenus();
}

// Makes the three controls for finding and managing books: the list, the button with its four
// segments and the search field. The list and the search field name the same four columns, so what
// can be searched is what can be seen; a column added to one belongs in the other too.
void Window1::CreateList()
{
    SearchResults = new BindKit::QueryRowsListBox(this);
    SearchResults->setObjectName(QStringLiteral("SearchResults"));
    SearchResults->Table = BooksTable;
    // Four columns, matched by position with the four headings and the four widths set below. The
    // 15% thus goes to SeriesNumber. Adding or moving a column means changing all three.
    SearchResults->Columns = QStringLiteral("BookName, Author, Series, SeriesNumber");
    // The headings are painted bold (SearchResults_PaintHeaderContent); the
    // header is measured in the same font, so each column leaves its heading
    // the room it needs.
    QFont headingFont = SearchResults->horizontalHeader()->font();
    headingFont.setBold(true);
    SearchResults->horizontalHeader()->setFont(headingFont);
    SearchResults->SetHeaders({"Book Name", "Author", "Series", "Series Num"});
    SearchResults->SetColumnWidths(QStringLiteral("*,*,*,15%"));
    SearchResults->horizontalHeader()->setVisible(true);
    // Fixed keeps the user from dragging the column borders, so the widths change only from code.
    SearchResults->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SearchResults->setShowGrid(true);
    SearchResults->setSelectionMode(QAbstractItemView::SingleSelection);
    SearchResults->setDragEnabled(false);
    // Tab leaves the list for the next control rather than walking its cells.
    SearchResults->setTabKeyNavigation(false);
    SearchResults->setToolTip(QStringLiteral(
        "Book List and search list. You can sort this list by clicking on a header.  By using the search, you can "
        "both search and sort at the same time."));

    EditingButton1 = new BindKit::EditingButton(this);
    EditingButton1->setObjectName(QStringLiteral("EditingButton1"));
    EditingButton1->Table = BooksTable;
    EditingButton1->DeleteRow = true;
    EditingButton1->NewRow = true;
    EditingButton1->UndoRowChanges = true;
    EditingButton1->EditRow = true;
    // The captions stand in the same order as the four options set above: Delete, New, Undo, Edit.
    // The message in RestoreFromBackup_Chosen tells the user to press Undo by this caption.
    for (const char* caption : {"Delete", "New", "Undo", "Edit"})
        EditingButton1->AddSegment(QString::fromLatin1(caption), 83);
    EditingButton1->SetSelectionStyle(SegmentedButton::SingleSelection);
    // Tab passes the button by, and SetTabOrder accordingly leaves it out of its chain.
    EditingButton1->SetTabStop(false);
    EditingButton1->setToolTip(QStringLiteral("This is for managing the book records."));
    SetFocusOutlineContrast(*EditingButton1);

    SearchBooks = new BindKit::SearchField(this);
    SearchBooks->setObjectName(QStringLiteral("SearchBooks"));
    SearchBooks->Table = BooksTable;
    SearchBooks->Columns = QStringLiteral("BookName,Author,Series,SeriesNumber");
    SearchBooks->ShowAllRowsByDefault = true;
    SearchBooks->HintPrefix = QStringLiteral("Search");
    SearchBooks->setToolTip(
        QStringLiteral("With this search field, you can search on Book Name, Author, Series, or Series Num."));
}

// Sets the table and the wording of the questions about unsaved changes and deletion. No library
// is named here; these are settings for whichever one the window shows.
void Window1::CreateConnection()
{
    BooksConnection = new BindKit::TableConnection(this);
    BooksConnection->setObjectName(QStringLiteral("BooksConnection"));
    BooksConnection->Table = BooksTable;
    BooksConnection->ConfirmTitle = QStringLiteral("Unsaved Changes");
    BooksConnection->ConfirmMessage = QStringLiteral("You have unsaved changes.");
    BooksConnection->ConfirmExplanation = QStringLiteral("If you continue, your changes will not be saved.");
    BooksConnection->ConfirmContinue = QStringLiteral("Continue");
    BooksConnection->ConfirmCancel = QStringLiteral("Cancel");
    BooksConnection->DeleteConfirmTitle = QStringLiteral("Delete Record");
    // The <$1> is a placeholder, not wording for the user, and has to survive any change to the
    // sentence.
    BooksConnection->DeleteConfirmMessage = QStringLiteral("Are you sure you want to delete this record, \"<$1>\"?");
    BooksConnection->RowNameColumn = QStringLiteral("BookName");
    BooksConnection->DeleteConfirmExplanation = QStringLiteral("The book can be restored from File > Deleted Books.");
    BooksConnection->DeleteConfirmContinue = QStringLiteral("Delete");
    BooksConnection->EditButtonEditCaption = QStringLiteral("Edit");
    // RestoreFromBackup_Chosen tells the user to press Done or Undo, so a new caption here needs a
    // change to that message as well.
    BooksConnection->EditButtonDoneCaption = QStringLiteral("Done");
    BooksConnection->CreateNewRow = false;
}

// Creates the labels and fields of the book form. Object names repeat the member names, and the
// second argument of a field is its column. Creation does not follow the form strictly:
// numSeriesNumber comes well before its label, and cmbGenre comes last of all. Moving a line
// changes the order of the window's children, while the Tab key follows SetTabOrder.
void Window1::CreateForm()
{
    lblBookName = FormLabel("lblBookName", "Book Name:", "The book name is required.", this);
    txtBookName = TextField("txtBookName", "BookName", this);
    // The one field of the form marked mandatory, in keeping with its label's tool tip.
    txtBookName->Mandatory = true;
    lblAuthor = FormLabel("lblAuthor", "Author:", "The author's name is optional.", this);
    txtAuthor = TextField("txtAuthor", "Author", this);
    lblSeries = FormLabel("lblSeries", "Series:", "Series Name: The series name is optional.", this);
    txtSeries = TextField("txtSeries", "Series", this);
    numSeriesNumber = NumberField("numSeriesNumber", "SeriesNumber", this);
    lblISBN = FormLabel("lblISBN", "ISBN:", "The ISBN is optional. This is a numerical field.", this);
    numISBN = NumberField("numISBN", "ISBN", this);
    lblPublisher = FormLabel("lblPublisher", "Publisher:", "The publisher's name is optional.", this);
    txtPublisher = TextField("txtPublisher", "Publisher", this);
    lblLanguage = FormLabel(
        "lblLanguage", "Language:",
        "The language in which the book is written is optional. The most common ones are in the pull-down. You can "
        "type into this field also. This field is optional.",
        this);
    cmbLanguage = ComboBox("cmbLanguage", "Language", LanguageChoices, this);
    // Replaces the first entry, which ComboBox selected, with English.
    cmbLanguage->setCurrentIndex(EnglishChoice);
    cmbLanguage->setToolTip(
        "The language in which the book is written is optional. The most common ones are in the pull-down. You can "
        "type into this field also.");
    lblFictionNonfiction = FormLabel(
        "lblFictionNonfiction",
        "Fiction/Nonfiction::", "Fiction or Nonfiction choices are in the pull-down. This field is optional.", this);
    cmbFictionNonfiction = ComboBox("cmbFictionNonfiction", "FictionNonfiction", FictionNonfictionChoices, this);
    cmbFictionNonfiction->setToolTip("Fiction or Nonfiction choices are in the pull-down.");
    lblFormat = FormLabel("lblFormat", "Format:",
                          "This is the format the book is in. You can select from the pull-down or type in your "
                          "custom format. This field is optional.",
                          this);
    cmbFormat = ComboBox("cmbFormat", "Format", FormatChoices, this);
    lblSeriesNumber = FormLabel("lblSeriesNumber", "Series Num:",
                                "The Series Number is optional. It is a numeric field that indicates the order "
                                "number of a book series.",
                                this);
    lblPagesHours = FormLabel(
        "lblPagesHours", "Size (Pages/Hours):",
        "This is the size or length of the book.  It is a numeric field that can represent the page count, hours of "
        "listening, or even word count.  It depends on the format and your preference. This field is optional.",
        this);
    numPagesHours = NumberField("numPagesHours", "PagesHours", this);
    lblGenre = FormLabel("lblGenre", "Genre:",
                         "The overall genre of the book. Such as Sci-fi, Self Help, etc. You can use one out of the "
                         "pull-down or type in your own. This field is optional.",
                         this);
    lblSubgenre = FormLabel("lblSubgenre", "Subgenre:",
                            "Enter a subgenre of the book to help further describe it.  This field is optional.", this);
    txtSubgenre = TextField("txtSubgenre", "Subgenre", this);
    lblCondition = FormLabel("lblCondition", "Condition:",
                             "The condition is optional. You can choose from the pull-down menu or type in your "
                             "condition.",
                             this);
    cmbCondition = ComboBox("cmbCondition", "Condition", ConditionChoices, this);
    lblBorrowerName = FormLabel("lblBorrowerName", "Borrower Name:",
                                "The name of the borrower if the book is borrowed. This is an optional field.", this);
    txtBorrowerName = TextField("txtBorrowerName", "BorrowerName", this);
    Separator1 = Separator("Separator1", this);
    lblBorrowDate = FormLabel("lblBorrowDate", "Borrow Date:",
                              "The date the book was borrowed. This is an optional field. However, it may "
                              "automatically populate with a date.",
                              this);
    dtpBorrowDate = DatePicker("dtpBorrowDate", "BorrowDate", this);
    lblReturnDate = FormLabel("lblReturnDate", "Return Date:",
                              "The date the book was returned or is supposed to be returned. This is an optional "
                              "field. However, it may automatically populate with a date.",
                              this);
    dtpReturnDate = DatePicker("dtpReturnDate", "ReturnDate", this);
    Separator2 = Separator("Separator2", this);
    lblOnlineLocation = FormLabel("lblOnlineLocation", "Online Location:",
                                  "The online location is an optional field. This is for electronic books. You can "
                                  "use the pull-down menu or type your description.",
                                  this);
    cmbOnlineLocation = ComboBox("cmbOnlineLocation", "OnlineLocation", OnlineLocationChoices, this);
    lblRoom = FormLabel("lblRoom",
                        "Room:", "This is for the room location where a physical book is kept. This field is optional.",
                        this);
    txtRoom = TextField("txtRoom", "Room", this);
    lblShelfLocation = FormLabel("lblShelfLocation", "Shelf Location:",
                                 "This is for the shelf location in a room where a physical book is kept. This field "
                                 "is optional.",
                                 this);
    txtShelfLocation = TextField("txtShelfLocation", "ShelfLocation", this);
    Separator3 = Separator("Separator3", this);
    lblPersonalRating = FormLabel("lblPersonalRating", "Rating:",
                                  "This is your rating for the book. It is a number from 1 to 5. 1 being the lowest "
                                  "and 5 being the highest. This defaults to 1.. ",
                                  this);
    numPersonalRating = NumberField("numPersonalRating", "PersonalRating", this);
    numPersonalRating->MinimumValue = 1;
    numPersonalRating->MaximumValue = 5;
    // One character keeps out longer input such as 10, but would still let 0 or 9 through; the
    // range of 1 to 5 is stated by the minimum and maximum above.
    numPersonalRating->setMaxLength(1);
    numPersonalRating->setPlaceholderText("Numeric Rating of 1 to 5");
    // A new form starts at the lowest rating. The hint set just before is seen only once the field
    // has been emptied, since a placeholder shows in an empty field alone.
    numPersonalRating->setText("1");
    lblReview =
        FormLabel("lblReview", "Review / Thought's", "This is your optional review or thoughts on the book.", this);
    // FormLabel aligned the text to the right; this label is centred and bold instead.
    lblReview->setAlignment(Qt::AlignCenter);
    QFont bold = lblReview->font();
    bold.setBold(true);
    lblReview->setFont(bold);
    txaReview = EntryControl<BindKit::TextArea>("txaReview", "Review", this);
    // With the scroll bar always there, the width for the text stays the same as a review grows,
    // so its lines do not wrap anew when it gets too long for the area. Wrapping at the widget's
    // width makes a horizontal bar needless.
    txaReview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txaReview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txaReview->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves on to the next control instead of typing a tab character; otherwise keyboard users
    // would be held in the review.
    txaReview->setTabChangesFocus(true);
    cmbGenre = ComboBox("cmbGenre", "Genre", GenreChoices, this);
}

void Window1::CreateButtons()
{
    btnAbout = WindowButton("btnAbout", "About", 0, this);
    // About takes the focus by mouse but not by Tab, which is why SetTabOrder does not list it.
    btnAbout->setFocusPolicy(Qt::ClickFocus);
    btnSortByAuthor = WindowButton("btnSortByAuthor", "Sort By Author, Series, Num", 12, this);
    btnBackupData = WindowButton("btnBackupData", "Backup Data", 12, this);
    btnRestoreDataInstructions = WindowButton("btnRestoreDataInstructions", "Restore Data Instructions", 12, this);
    btnPrintAllBooks = WindowButton("btnPrintAllBooks", "Print All Books", 12, this);
    btnExportAllBooksToPDF = WindowButton("btnExportAllBooksToPDF", "Export All Books To PDF", 12, this);
    btnExportAllBooksToExcel = WindowButton("btnExportAllBooksToExcel", "Export All Books To Excel", 12, this);
    btnRefreshList = WindowButton("btnRefreshList", "Refresh The List", 12, this);
}

// Links the controls into one chain for the Tab key. A control that should be reached in its
// proper place has to be entered here, after the one it follows; numSeriesNumber, for example,
// comes straight after txtSeries.
void Window1::SetTabOrder()
{
    const QList<QWidget*> order{SearchResults,
                                SearchBooks,
                                txtBookName,
                                txtAuthor,
                                txtSeries,
                                numSeriesNumber,
                                numISBN,
                                txtPublisher,
                                cmbLanguage,
                                cmbFictionNonfiction,
                                cmbFormat,
                                numPagesHours,
                                txtSubgenre,
                                cmbCondition,
                                txtBorrowerName,
                                dtpBorrowDate,
                                dtpReturnDate,
                                cmbOnlineLocation,
                                txtRoom,
                                txtShelfLocation,
                                numPersonalRating,
                                txaReview,
                                cmbGenre,
                                btnSortByAuthor,
                                btnBackupData,
                                btnRestoreDataInstructions,
                                btnPrintAllBooks,
                                btnExportAllBooksToPDF,
                                btnExportAllBooksToExcel,
                                btnRefreshList};
    // Each call places the second widget behind the first, so the pairs overlap and run from front
    // to back: list and search field, then search field and book name, and so on. The 30 controls
    // take 29 calls, hence the start at 1.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// A label names its field to screen readers and moves the focus to it on
// its mnemonic (Alt and the underlined letter). The menus hold F, E, V and H;
// the form has more labels than letters are left, so a few share one and
// pressing it again moves on to the next.
void Window1::SetBuddies()
{
    // The letter must occur in the label's text in the same case, and its first occurrence is the
    // one marked. So 'N' gives "Fiction/&Nonfiction::", passing over the small n in "Fiction", and
    // 'z' gives "Si&ze (Pages/Hours):". The shared letters are N, L, t and R, with two labels
    // each.
    const std::tuple<QLabel*, QWidget*, char16_t> labels[]{
        {lblBookName, txtBookName, u'B'},
        {lblAuthor, txtAuthor, u'A'},
        {lblSeries, txtSeries, u'S'},
        {lblSeriesNumber, numSeriesNumber, u'N'},
        {lblISBN, numISBN, u'I'},
        {lblPublisher, txtPublisher, u'P'},
        {lblLanguage, cmbLanguage, u'L'},
        {lblFictionNonfiction, cmbFictionNonfiction, u'N'},
        {lblFormat, cmbFormat, u'm'},
        {lblPagesHours, numPagesHours, u'z'},
        {lblGenre, cmbGenre, u'G'},
        {lblSubgenre, txtSubgenre, u'u'},
        {lblCondition, cmbCondition, u'C'},
        {lblBorrowerName, txtBorrowerName, u'w'},
        {lblBorrowDate, dtpBorrowDate, u'D'},
        {lblReturnDate, dtpReturnDate, u't'},
        {lblOnlineLocation, cmbOnlineLocation, u'O'},
        {lblRoom, txtRoom, u'R'},
        {lblShelfLocation, txtShelfLocation, u'L'},
        {lblPersonalRating, numPersonalRating, u't'},
        {lblReview, txaReview, u'R'},
    };
    for (const auto& [label, field, mnemonic] : labels) {
        // The name is taken from the text before the ampersand goes in, or it would be part of the
        // name. For the same reason this method is to run once on fresh labels: a second pass
        // would read "&Book Name:" and add another ampersand, which Qt shows as a plain one.
        QString text = label->text();
        // Assistive technology and messages name the field as its label
        // does, without the colon; a choice list would otherwise be read out
        // by its value.
        const QString name = FieldName(text);
        field->setAccessibleName(name);
        // The cast gives null for other kinds of field, so just the four number fields get a
        // DisplayName besides the accessible name.
        if (auto* number = qobject_cast<BindKit::NumberField*>(field))
            number->DisplayName = name;
        // For a letter not in the text, indexOf returns -1 and the intended mnemonic is not
        // marked, so changing a label's wording in CreateForm means checking its letter in the
        // table above.
        text.insert(text.indexOf(QChar(mnemonic)), u'&');
        label->setText(text);
        // The buddy is what makes the mnemonic work: QLabel passes the focus to it when the
        // shortcut is pressed.
        label->setBuddy(field);
    }
}
