#pragma once
// The public headers of the properties family.
