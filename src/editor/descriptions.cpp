#include "descriptions.h"

namespace editor {

void BuildGrafoHelp(GrafoRecord &r)
{
    // The description tables come with the workspace; until then a block keeps what it has.
    (void)r;
}

} // namespace editor
