// A model file as a whole: its header, frame and checksum.

#include "Fuzzer.h"
#include "Models.h"
#include "ORBFile.h"

QByteArrayList seeds()
{
    return modelSeeds(encodeModel);
}

void fuzz(const QByteArray& input)
{
    fuzzModel(decodeModel, input);
}
