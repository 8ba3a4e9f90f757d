#include <windows.h>
// After windows.h, which it needs.
#include <commdlg.h>

#include <QDir>
#include <QGuiApplication>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "core/ui/SystemFileDialog.h"

namespace {

// "Files.ptz1|*.ptz1" is the system's own filter form, with "|" where the
// system wants NULs and a second NUL at the end; a description without a
// pattern matches every file.
std::wstring SystemFilter(const QString& filter) {
  if (filter.isEmpty()) return {};
  QStringList parts = filter.split('|');
  if (parts.size() % 2 != 0) parts << QStringLiteral("*.*");
  std::wstring joined;
  for (const QString& part : parts) {
    joined += part.toStdWString();
    joined += L'\0';
  }
  return joined;  // c_str() adds the closing NUL
}

}  // namespace

// The system's common dialogs, as the program is designed with: Qt's own file
// dialog would keep its history and last folder in the registry
// (HKCU\Software\QtProject), and this program keeps no settings.
bool ShowSystemFileDialog(QWidget* owner, FileDialog& dialog, bool save) {
  std::vector<wchar_t> name(32768, L'\0');  // room for the longest path the system takes
  const std::wstring offered = QDir::toNativeSeparators(dialog.fileName).toStdWString();
  std::copy_n(offered.begin(), std::min(offered.size(), name.size() - 1), name.begin());
  const std::wstring filter = SystemFilter(dialog.filter);

  OPENFILENAMEW box{};
  box.lStructSize = sizeof box;
  // Only a window of the system's own platform has a handle to own the dialog;
  // on the offscreen platform the dialog stands alone.
  if (owner != nullptr && QGuiApplication::platformName() == QStringLiteral("windows")) {
    box.hwndOwner = reinterpret_cast<HWND>(owner->window()->winId());
  }
  box.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
  box.lpstrFile = name.data();
  box.nMaxFile = static_cast<DWORD>(name.size());
  // The process's current folder stays where it was, and the chosen files stay
  // out of the user's recent documents.
  box.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_DONTADDTORECENT |
              OFN_PATHMUSTEXIST | (save ? 0 : OFN_FILEMUSTEXIST);
  if (!(save ? GetSaveFileNameW(&box) : GetOpenFileNameW(&box))) return false;
  dialog.fileName = QString::fromWCharArray(name.data());
  return true;
}
