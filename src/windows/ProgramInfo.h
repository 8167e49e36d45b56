#pragma once

#include <QString>

// Who makes the program and which version this is: the one place for the
// version data, the maker's name and addresses, shown by the About and
// terms-of-use windows and set on the application at start.
namespace ProgramInfo {

inline const QString ProductName = QStringLiteral("Tomekeep");
inline const QString Description = QStringLiteral("Application for tracking books at home");

inline constexpr int MajorVersion = 1;
inline constexpr int MinorVersion = 5;
inline constexpr int BugVersion = 0;
inline constexpr int NonReleaseVersion = 0;
// The release stage; 3 is a final release.
inline constexpr int StageCode = 3;

// "1.5.0.0": the file and product version.
QString VersionText();
// "1.5.0": the version as the About window shows it.
QString ShortVersionText();

// The program's name as its executable file is called, without ".exe":
// "Tomekeep" for Tomekeep or Tomekeep.exe, "Library" for a copy renamed
// Library.exe.
QString ProgramName(const QString& executableFile);
// The name of the running program's executable.
QString ProgramName();

inline const QString MakerName = QStringLiteral("Tomekeep Software");
inline const QString AuthorName = QStringLiteral("The Tomekeep developers");
inline const QString ReleaseMonth = QStringLiteral("December 2026");
inline const QString WebPage = QStringLiteral("https://tomekeep.example.org/");
inline const QString DonationPage = QStringLiteral("https://tomekeep.example.org/donate");
inline const QString SupportEmail = QStringLiteral("support@tomekeep.example.org");

} // namespace ProgramInfo
