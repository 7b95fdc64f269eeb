// The display's file dialog for TOpenDialog and TSaveDialog: Qt's own, modal. The checks of the
// dialog's options (overwrite, must exist) are the platform's, made after it closes, so Qt's
// own overwrite question is turned off.
#include <QApplication>
#include <QFileDialog>
#include <QStringList>

#include "platform/dialogs/Dialogs.h"

namespace vesk {

namespace {

// Qt reads the patterns from the parentheses of the text: a description that shows patterns of
// its own ("Data (*.csv)") gets the real ones in their place.
QString QtFilter(const std::pair<String, String>& Filter) {
    QString patterns = QString::fromStdString(Filter.second);
    patterns.replace(';', ' ');
    QString text = QString::fromStdString(Filter.first).trimmed();
    if (text.endsWith(')') && text.lastIndexOf('(') > 0) text = text.left(text.lastIndexOf('(')).trimmed();
    return text + " (" + patterns + ")";
}

bool RunQtFileDialog(const TFileDialogRequest& Request, std::vector<String>& Files, int& FilterIndex) {
    if (!qApp) return false;
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(Request.Title),
                       QString::fromStdString(Request.InitialDir));
    dialog.setAcceptMode(Request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(Request.Save ? QFileDialog::AnyFile
                                    : Request.MultiSelect ? QFileDialog::ExistingFiles : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    QStringList filters;
    for (const auto& f : Request.Filters) filters << QtFilter(f);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const int at = Request.FilterIndex - 1;
        if (at >= 0 && at < filters.size()) dialog.selectNameFilter(filters[at]);
    }
    if (!Request.FileName.empty()) dialog.selectFile(QString::fromStdString(Request.FileName));
    if (dialog.exec() != QDialog::Accepted) return false;
    for (const QString& f : dialog.selectedFiles()) Files.push_back(f.toStdString());
    FilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (FilterIndex <= 0) FilterIndex = Request.FilterIndex;
    return !Files.empty();
}

[[maybe_unused]] const bool GRegistered = (SetFileDialogRunner(&RunQtFileDialog), true);

}  // namespace

}  // namespace vesk
