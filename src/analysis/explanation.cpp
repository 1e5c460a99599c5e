#include "analysis/explanation.h"

#include <cstdio>

#include "model/meridiantable.h"

namespace olva {

std::string ExplanationListEntry(int m) {
    const MeridianRow& row = Meridian(m);
    char number[16];
    std::snprintf(number, sizeof number, "%2d", m);
    return std::string(number) + ". " + std::string(row.channel) + "  " +
           std::string(row.shortName);
}

MeridianExplanation ExplainMeridian(KnowledgeTable& table, int m) {
    table.Find(m);
    MeridianExplanation e;
    for (std::size_t i = 0; i < kExplanationAttributes.size(); ++i) {
        e.attributes[i] = table.Text(kExplanationAttributes[i].field);
    }
    e.picture = table.Picture();
    auto t = [&table](std::string_view field) { return table.Text(field); };
    e.pages[0] = {{t("DtMA1")}, {t("DtMH1")}, {t("DtML1")}};
    e.pages[1] = {{t("DtMH5")}, {t("DtML5")}};
    e.pages[2] = {{t("DtMH3"), "", t("DtMH2")}, {t("DtML3"), "", t("DtML2")}};
    e.pages[3] = {{t("DtMA3"), "", t("DtMH4")}, {t("DtML4")}};
    return e;
}

}  // namespace olva
