#version 120
// Surfaces, lines, points and shapes: positions through the model, view and
// projection matrices, the colormap coordinate of the scalar value and the
// eye-space normal for lighting. A joined list of many surfaces' outlines
// may take each surface's colormap range by its index in the list.

attribute vec3 a_position;
attribute vec3 a_normal;
attribute float a_value;
attribute vec3 a_threshold;
attribute float a_isOutline;
attribute float a_member;     // the surface's index in a joined list

uniform mat4 u_modelMatrix;
uniform mat4 u_viewMatrix;
uniform mat4 u_projectionMatrix;
uniform mat3 u_normalMatrix;
uniform vec3 u_colorMap;      // (enable, minimum, maximum)
uniform float u_enableLight;  // 0 none, 1 simple, 2 directional
// With u_rangesByMember 1, the (minimum, maximum) of member k of a joined
// list, two to an entry, in place of those of u_colorMap.
uniform vec4 u_memberRanges[64];
uniform float u_rangesByMember;

varying float v_texCoord;
varying float v_value;
varying vec3 v_threshold;
varying float v_isOutline;
varying vec3 v_eyeNormal;

void main()
{
    gl_Position = u_projectionMatrix * u_viewMatrix * u_modelMatrix * vec4(a_position, 1.0);

    vec2 range = u_colorMap.yz;
    if (u_rangesByMember == 1.0) {
        int member = int(a_member + 0.5);
        vec4 pair = u_memberRanges[member / 2];
        range = member - 2 * (member / 2) == 0 ? pair.xy : pair.zw;
    }
    // A constant field (maximum equal to minimum) takes the minimum's colour.
    float width = range.y - range.x;
    if (u_colorMap.x == 0.0 || width == 0.0)
        v_texCoord = 0.0;
    else
        v_texCoord = clamp((a_value - range.x) / width, 0.0, 1.0);

    if (u_enableLight < 0.5) {
        v_eyeNormal = vec3(0.0, 0.0, 1.0);
    } else {
        float len = length(a_normal);
        vec3 unit = len > 1e-8 ? a_normal / len : vec3(0.0);
        v_eyeNormal = u_normalMatrix * unit;
    }

    v_value = a_value;
    v_threshold = a_threshold;
    v_isOutline = a_isOutline;
}
