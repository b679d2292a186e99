// The stages that "Start Updation" runs after the core upgrade. Later stages
// add their entry here, in run order.
#include "schema/start_updation.h"

#include "schema/later/stages.h"

namespace tarvex::schema {

std::vector<UpdationStage> later_updation_stages() {
    return {{"later tables", UpgradeSchemaLater}, {"GST era", UpgradeSchemaGst}};
}

}  // namespace tarvex::schema
