// The holder of one SFTP packet and the conversion of attributes into the
// public entry record.
#include "sftppacket.h"

#include "sshpacketparser.h"

namespace Ssh {
namespace Internal {

quint32 AbstractSftpPacket::requestId() const
{
    return SshPacketParser::asUint32(m_data, 5);
}

SftpFileInfo fileInfoFromAttributes(const QString &name, const SftpAttributes &attributes)
{
    SftpFileInfo info;
    info.name = name;
    if (attributes.hasSize) {
        info.hasSize = true;
        info.size = attributes.size;
    }
    if (!attributes.hasPermissions)
        return info;
    const quint32 mode = attributes.permissions;
    // Single-bit tests, as the type of an entry is decided for transfers.
    if (mode & 0x8000)
        info.type = SftpRegularEntry;
    else if (mode & 0x4000)
        info.type = SftpDirectoryEntry;
    else
        info.type = SftpOtherEntry;
    info.hasPermissions = true;
    if (attributes.hasTimes) {
        info.accessTime = attributes.accessTime;
        info.modificationTime = attributes.modificationTime;
        info.hasTimes = true;
    }
    QFileDevice::Permissions p;
    if (mode & 0001) p |= QFileDevice::ExeOther;
    if (mode & 0002) p |= QFileDevice::WriteOther;
    if (mode & 0004) p |= QFileDevice::ReadOther;
    if (mode & 0010) p |= QFileDevice::ExeGroup;
    if (mode & 0020) p |= QFileDevice::WriteGroup;
    if (mode & 0040) p |= QFileDevice::ReadGroup;
    if (mode & 0100) p |= QFileDevice::ExeOwner | QFileDevice::ExeUser;
    if (mode & 0200) p |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (mode & 0400) p |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
    info.permissions = p;
    return info;
}

} // namespace Internal
} // namespace Ssh
