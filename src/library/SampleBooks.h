#pragma once

class Database;

// The books of the starting library, which a first start places in the
// user's library for a look around, and which the user may remove again at
// once. Only ever the very books placed: once the user changed, added or
// removed any, the library is the user's own and nothing here touches it.
namespace SampleBooks {

// True while the library file holds exactly the starting library's books,
// each with its key and every value as placed. Throws DatabaseException.
bool AreAllTheLibraryHolds(Database& library);

// Removes every book, having checked again within the removal's own
// transaction that they are exactly the sample books; false, and nothing
// removed, when they are not. Throws DatabaseException.
bool Remove(Database& library);

} // namespace SampleBooks
