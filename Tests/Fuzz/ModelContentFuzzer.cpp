// The content of a model file, as one who can compute a checksum would forge it.

#include "Fuzzer.h"
#include "Models.h"
#include "ORBFile.h"

QByteArrayList seeds()
{
    return modelSeeds(orb::encodeContent);
}

void fuzz(const QByteArray& input)
{
    fuzzModel(orb::decodeContent, input);
}
