// The stages that "Start Updation" runs after the core upgrade. Later stages
// add their entry here, in run order.
#include "schema/start_updation.h"

namespace tarvex::schema {

std::vector<UpdationStage> later_updation_stages() {
    return {};
}

}  // namespace tarvex::schema
