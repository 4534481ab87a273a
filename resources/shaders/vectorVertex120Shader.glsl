#version 120
// Vector glyphs: every vertex of an arrow carries the base point and the
// vector, builds the whole arrow and takes the corner that a_ij.z names
// (0 base, 1 tip, 2 to 4 the head points). a_ij.xy number the glyph along
// two directions for the skip rule; a negative number is not counted.

attribute vec3 a_position;
attribute vec3 a_normal;
attribute float a_value;
attribute vec3 a_threshold;
attribute vec3 a_vector;
attribute vec3 a_ij;

uniform mat4 u_modelMatrix;
uniform mat4 u_viewMatrix;
uniform mat4 u_projectionMatrix;
uniform vec3 u_colorMap;      // (enable, minimum, maximum)
uniform float u_vecPlane;     // 0 none, 1 XY, 2 XZ, 3 YZ, 4 the surface plane
uniform float u_vecHeadScale;
uniform float u_vecBodyScale;
uniform float u_vecSkip;

varying float v_texCoord;
varying float v_value;
varying vec3 v_threshold;
varying float v_hidden;

// Whether a numbering value hides its glyph: only every k-th is shown.
// The quotient is rounded half-way between integers, so an inexact division
// cannot move a whole number to the wrong side.
float skipped(float index, float k)
{
    if (index < 0.0)
        return 0.0;
    float rest = index - k * floor((index + 0.5) / k);
    return rest > 0.5 ? 1.0 : 0.0;
}

void main()
{
    vec3 n;
    if (u_vecPlane < 0.5)
        n = vec3(0.0);
    else if (u_vecPlane < 1.5)
        n = vec3(0.0, 0.0, 1.0);
    else if (u_vecPlane < 2.5)
        n = vec3(0.0, 1.0, 0.0);
    else if (u_vecPlane < 3.5)
        n = vec3(1.0, 0.0, 0.0);
    else {
        float len = length(a_normal);
        n = len > 0.0 ? a_normal / len : vec3(0.0);
    }

    vec3 body = (a_vector - dot(a_vector, n) * n) * u_vecBodyScale;
    float bodyLength = length(body);
    vec3 tip = a_position + body;

    vec3 corner = a_position;
    float code = a_ij.z;
    if (code >= 0.5 && bodyLength > 0.0) {
        vec3 e0 = body / bodyLength;
        vec3 r = normalize(vec3(0.33333, 1.245, 7.145));
        vec3 side = cross(r, e0);
        // A vector along the fixed reference direction needs another one.
        if (length(side) < 1e-6)
            side = cross(vec3(1.0, 0.0, 0.0), e0);
        vec3 e1 = normalize(side);
        vec3 e2 = normalize(cross(e1, e0));
        float h = u_vecHeadScale * bodyLength;
        if (code < 1.5)
            corner = tip;
        else if (code < 2.5)
            corner = tip - (e0 + 0.57 * e1) * h;
        else if (code < 3.5)
            corner = tip - (e0 - 0.285 * e1 + 0.4936 * e2) * h;
        else
            corner = tip - (e0 - 0.285 * e1 - 0.4936 * e2) * h;
    }
    gl_Position = u_projectionMatrix * u_viewMatrix * u_modelMatrix * vec4(corner, 1.0);

    float width = u_colorMap.z - u_colorMap.y;
    if (u_colorMap.x == 0.0 || width == 0.0)
        v_texCoord = 0.0;
    else
        v_texCoord = clamp((a_value - u_colorMap.y) / width, 0.0, 1.0);

    float k = u_vecSkip + 1.0;
    v_hidden = max(skipped(a_ij.x, k), skipped(a_ij.y, k));
    v_value = a_value;
    v_threshold = a_threshold;
}
