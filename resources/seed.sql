-- The books a new user starts with, in the table books-sqlite.sql makes. The
-- build turns the two into
-- Resources/Tomekeep.sqlite; the program copies that file into the user's
-- Documents folder on first start and never writes the seed itself.
PRAGMA journal_mode = DELETE;

INSERT INTO Books (BookName, Author, Series, SeriesNumber, ISBN, Publisher, Language, FictionNonfiction, Format, PagesHours, Genre, Subgenre, Condition, BorrowerName, BorrowDate, ReturnDate, OnlineLocation, Room, ShelfLocation, PersonalRating, Review) VALUES
('Pride and Prejudice', 'Jane Austen', NULL, NULL, 9780141439518, 'Penguin Classics', 'English', 'Fiction', 'paperback', 480, 'Romance', 'Regency', 'Good', NULL, NULL, NULL, NULL, 'Living Room', 'Top shelf', 5, 'Witty and warm; the best first sentence in English fiction.'),
('Emma', 'Jane Austen', NULL, NULL, 9780141439587, 'Penguin Classics', 'English', 'Fiction', 'paperback', 474, 'Romance', 'Regency', 'Fair', 'Margaret', '2026-10-02', '2026-11-15', NULL, 'Living Room', 'Top shelf', 4, NULL),
('The Adventures of Sherlock Holmes', 'Arthur Conan Doyle', 'Sherlock Holmes', 3, 9780140437713, 'Penguin Classics', 'English', 'Fiction', 'paperback', 336, 'Mystery', 'Detective', 'Good', NULL, NULL, NULL, NULL, 'Study', 'Shelf 2', 5, 'Twelve stories, each a small machine.'),
('A Study in Scarlet', 'Arthur Conan Doyle', 'Sherlock Holmes', 1, 9780140439083, 'Penguin Classics', 'English', 'Fiction', 'paperback', 176, 'Mystery', 'Detective', 'New', NULL, NULL, NULL, NULL, 'Study', 'Shelf 2', 4, NULL),
('The Sign of the Four', 'Arthur Conan Doyle', 'Sherlock Holmes', 2, 9780140439076, 'Penguin Classics', 'English', 'Fiction', 'paperback', 160, 'Mystery', 'Detective', 'Good', NULL, NULL, NULL, NULL, 'Study', 'Shelf 2', 4, NULL),
('The Hound of the Baskervilles', 'Arthur Conan Doyle', 'Sherlock Holmes', 5, 9780140437867, 'Penguin Classics', 'English', 'Fiction', 'hardcover', 256, 'Mystery', 'Detective', 'Like New', NULL, NULL, NULL, NULL, 'Study', 'Shelf 2', 5, 'Atmosphere on every page.'),
('Twenty Thousand Leagues Under the Seas', 'Jules Verne', 'Voyages extraordinaires', 6, 9780199539277, 'Oxford World''s Classics', 'French', 'Fiction', 'e-book', 464, 'Science Fiction', 'Adventure', NULL, NULL, NULL, NULL, 'Kindle', NULL, NULL, 4, NULL),
('Around the World in Eighty Days', 'Jules Verne', 'Voyages extraordinaires', 11, 9780199552573, 'Oxford World''s Classics', 'French', 'Fiction', 'Audio', 7, 'Adventure', NULL, NULL, NULL, NULL, NULL, 'Audible', NULL, NULL, 3, NULL),
('Frankenstein', 'Mary Shelley', NULL, NULL, 9780141439471, 'Penguin Classics', 'English', 'Fiction', 'paperback', 273, 'Horror', 'Gothic', 'Worn', 'Tom', '2026-11-20', NULL, NULL, 'Bedroom', 'Nightstand', 5, NULL),
('On the Origin of Species', 'Charles Darwin', NULL, NULL, 9780140432053, 'Penguin Classics', 'English', 'Nonfiction', 'hardcover', 480, 'Science', 'Biology', 'Good', NULL, NULL, NULL, NULL, 'Study', 'Shelf 1', 4, 'Patient, careful and still persuasive.'),
('Meditations', 'Marcus Aurelius', NULL, NULL, 9780140449334, 'Penguin Classics', 'English', 'Nonfiction', 'paperback', 304, 'Philosophy', 'Stoicism', 'Good', NULL, NULL, NULL, NULL, 'Bedroom', 'Nightstand', 5, NULL),
('Die Verwandlung', 'Franz Kafka', NULL, NULL, 9783150091708, 'Reclam', 'German', 'Fiction', 'paperback', 80, 'Literary Fiction', 'Novella', 'Good', NULL, NULL, NULL, NULL, 'Study', 'Shelf 3', 4, 'Über die Verwandlung eines Menschen in ein Ungeziefer.');
