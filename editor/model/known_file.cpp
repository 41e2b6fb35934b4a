/*
 * Compares the remembered identity with the disk's; when either is lacking, reports no change.
 */
#include "model/known_file.h"

bool TKnownFile::ChangedSince() const
{
    if (name.empty() || !identity)
        return false;
    const std::optional<TFileIdentity> now = ReadFileIdentity(PathFromUtf8(name));
    return now && *now != *identity;
}
