#include "app/ui/filefilter.h"

#include <QStringList>

namespace olva {

QString QtFileFilter(const QString& pipeFilter) {
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString label = parts[i].trimmed();
        // The label may already show its patterns; Qt reads the patterns from the
        // parentheses, so they are rebuilt from the pattern part.
        const int open = label.indexOf(QLatin1Char('('));
        if (open >= 0) label = label.left(open).trimmed();
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            QString p = pattern.trimmed();
#if !defined(Q_OS_WIN)
            if (p == QLatin1String("*.*")) p = QStringLiteral("*");
#endif
            if (!p.isEmpty()) patterns << p;
        }
        entries << QStringLiteral("%1 (%2)").arg(label, patterns.join(QLatin1Char(' ')));
    }
    return entries.join(QStringLiteral(";;"));
}

}  // namespace olva
