-- The Books table of a library file: the starting library is built with it,
-- a new empty library is made with it, and a backup of a server library is
-- written into it.
CREATE TABLE Books (
    BookID INTEGER PRIMARY KEY,
    BookName TEXT NOT NULL DEFAULT '',
    Author TEXT,
    Series TEXT,
    SeriesNumber INTEGER,
    ISBN INTEGER,
    Publisher TEXT,
    Language TEXT,
    FictionNonfiction TEXT,
    Format TEXT,
    PagesHours INTEGER,
    Genre TEXT,
    Subgenre TEXT,
    Condition TEXT,
    BorrowerName TEXT,
    BorrowDate DATE,
    ReturnDate DATE,
    OnlineLocation TEXT,
    Room TEXT,
    ShelfLocation TEXT,
    PersonalRating INTEGER,
    Review TEXT
);
