#version 120
// Surfaces, lines, points and shapes: positions through the model, view and
// projection matrices, the colormap coordinate of the scalar value and the
// eye-space normal for lighting.

attribute vec3 a_position;
attribute vec3 a_normal;
attribute float a_value;
attribute vec3 a_threshold;
attribute float a_isOutline;

uniform mat4 u_modelMatrix;
uniform mat4 u_viewMatrix;
uniform mat4 u_projectionMatrix;
uniform mat3 u_normalMatrix;
uniform vec3 u_colorMap;      // (enable, minimum, maximum)
uniform float u_enableLight;  // 0 none, 1 simple, 2 directional

varying float v_texCoord;
varying float v_value;
varying vec3 v_threshold;
varying float v_isOutline;
varying vec3 v_eyeNormal;

void main()
{
    gl_Position = u_projectionMatrix * u_viewMatrix * u_modelMatrix * vec4(a_position, 1.0);

    // A constant field (maximum equal to minimum) takes the minimum's colour.
    float width = u_colorMap.z - u_colorMap.y;
    if (u_colorMap.x == 0.0 || width == 0.0)
        v_texCoord = 0.0;
    else
        v_texCoord = clamp((a_value - u_colorMap.y) / width, 0.0, 1.0);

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
