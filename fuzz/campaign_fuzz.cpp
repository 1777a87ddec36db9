// Feeds arbitrary bytes to the catalogue's reader as missions/0/campaign.dat, with two missions
// beside it. Names and identifiers stay within their limits, no campaign takes the single
// missions' name, and the mission count stops at the first missing mission.
#include <cstdint>
#include <string>

#include "core/catalogue.h"
#include "core/records.h"
#include "core/text.h"
#include "fuzz/support/fuzz_support.h"

static void list_campaigns() {
    load_campaign_list();
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz_start({"data", "missions/0", "missions/29"});
    fuzz_write("missions/0/campaign.dat", "id\nname\n.\n");
    fuzz_write("missions/0/0.txt", "First mission\nText.\n.\n");
    fuzz_write("missions/0/1.map", "15\n");
    fuzz_learn_text_keys(list_campaigns);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_write("missions/0/campaign.dat", fuzz_bytes(data, size));
    load_campaign_list();
    const CAMPAIGN &campaign = campaigns[0];
    fuzz_check(campaign_count == 1 && campaign.mission_count == 2, "both missions found");
    fuzz_check(campaign.id.size() <= 127 && campaign.name.size() <= 127,
               "identifier and name within their limit");
    fuzz_check(survives_text_line(campaign.id), "the identifier survives a chapter file");
    fuzz_check(campaign.name != get_text("SINGLE_MISSIONS"), "never the single missions' name");
    fuzz_check(campaign.missions[0].name == "First mission", "the briefing names the mission");
    return 0;
}
